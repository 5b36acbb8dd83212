/*
 * Runs the example screen: it boots the App, shows a loading object meanwhile, and then connects
 * the buttons to the ads module, the rate-us module and the example client. Start attaches the
 * buttons that need no module yet and waits for the modules; WireApp does the rest once. From then
 * on the client's Connected event chooses between the main screen and the error text with its
 * retry button, and its Glimmets event updates the balance label. The listener tokens must be
 * given back before the screen goes, which Unsubscribe does.
 */
#include "game/examples/ExampleGame.h"

#include "game/examples/ExampleClient.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsWrapper.h"
#include "services/rateus/RateUsManager.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::examples {

namespace {
// An object that is not assigned, or already gone, is skipped.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

// Rethrows the stored error, the only way to reach its text. A null pointer must not be rethrown,
// so it falls through to "unknown error", as does anything not derived from std::exception.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}
}  // namespace

ExampleGame::ExampleGame() = default;

// Covers a screen destroyed without OnDestroy; after OnDestroy the tokens are 0 and this does
// nothing.
ExampleGame::~ExampleGame() { Unsubscribe(); }

void ExampleGame::Start() {
    platform::Ref<ExampleGame> self(this);
    // These buttons work before the App is ready: their handlers check for the client or the ads
    // module themselves and log a warning when it is absent.
    incrementQuestButton.AddListener([self] {
        if (ExampleGame* game = self.Get()) game->IncrementTestQuests();
    });
    incrementAchievementButton.AddListener([self] {
        if (ExampleGame* game = self.Get()) game->IncrementTestAchievement();
    });
    toggleBanner.AddListener([self] {
        if (ExampleGame* game = self.Get()) game->ToggleBanner();
    });
    // Asked for before Init starts the boot, so the wait is in place when the modules become
    // ready.
    vantor::core::App::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (ExampleGame* game = self.Get()) game->WireApp();
    });
    Init();
}

// Puts the screen into its loading state, with the main screen, error and retry button hidden, and
// starts the boot. The boot's promise only logs; leaving the loading state is up to WireApp.
void ExampleGame::Init() {
    retryButton.SetActive(false);
    SetShown(mainScreen, false);
    SetShown(loadingObject, true);
    errorText.SetActive(false);
    vantor::core::AppBoot::BootUp()->Done([] { platform::Log::Info("App initialized"); });
}

void ExampleGame::WireApp() {
    // A second pass would add every listener again, and one click would then act twice.
    if (wired_) return;
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return;
    // Set only after the App was found, so a call that came without one does not block a later
    // call.
    wired_ = true;
    ads = app->GetModule<qorvane::core::IAdsWrapper>();
    // Made here rather than in Start, because the default clients look up their modules when they
    // are made.
    client = ExampleClientSource::Make();

    platform::Ref<ExampleGame> self(this);
    showProgressButton.AddListener([self] {
        // The buttons are wired even when no client could be made, so each handler that uses it
        // checks for null.
        if (ExampleGame* game = self.Get(); game && game->client) game->client->OpenInterface();
    });
    watchRewardedAdButton.AddListener([self] {
        ExampleGame* game = self.Get();
        // The ads module is held weakly and locked per click; a vanished screen and a vanished
        // module both end in the warning.
        auto wrapper = game ? game->ads.lock() : nullptr;
        if (!wrapper) return platform::Log::Warning("No ads module is running");
        wrapper->ShowRewardedAd(std::nullopt, true);
    });
    watchInterstitialAdButton.AddListener([self] {
        ExampleGame* game = self.Get();
        auto wrapper = game ? game->ads.lock() : nullptr;
        if (!wrapper) return platform::Log::Warning("No ads module is running");
        wrapper->ShowInterstitialAfterRewardedAdRefused(std::nullopt);
    });
    retryButton.AddListener([self] {
        ExampleGame* game = self.Get();
        if (!game || !game->client) return;
        // A client that is not ready yet refuses at once (it throws) rather than through the promise.
        try {
            // The promise only reports errors. A successful reconnect reaches the screen through
            // the Connected listener, which hides the error and shows the main screen.
            game->client->Reconnect()->Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); });
        } catch (const std::exception& e) {
            platform::Log::Exception(e);
        }
    });
    spendGlimmet.AddListener([self] {
        ExampleGame* game = self.Get();
        if (!game || !game->client) return;
        // Spends a single glimmet and logs the answer; the label changes only when the client's
        // balance does.
        game->client->SpendGlimmets(1)->Done(
            [](bool spent) { platform::Log::Info(std::string("spent: ") + (spent ? "True" : "False")); });
    });
    showRateUs.AddListener([] {
        // The module is looked up on each click and nothing of this screen is used, so no Ref to
        // it is needed.
        vantor::core::App* current = vantor::core::App::Core();
        auto rateUs = current ? current->GetModule<qorvane::rateus::IRateUsManager>() : nullptr;
        if (!rateUs) return platform::Log::Warning("No rate-us module is running");
        rateUs->TryToRateUs();
    });

    // Without a client there are no events to listen to, so the screen goes to its error state and
    // the rest is skipped.
    if (!client) {
        OnOmbrixFailed(std::make_exception_ptr(platform::InvalidOperationException("No web-service client")));
        return;
    }
    connectedToken_ = client->Connected().AddOnValueChanged([self](bool connected) {
        if (ExampleGame* game = self.Get()) game->OnConnectedChanged(connected);
    });
    OnOmbrixInitialized();
}

// Needs a non-null client, which WireApp has checked. Leaves the loading state and links the label
// to the balance.
void ExampleGame::OnOmbrixInitialized() {
    SetShown(loadingObject, false);
    SetShown(mainScreen, true);
    // Written once by hand, since the listener below runs only when the balance changes.
    glimmetsAmountText.SetText(std::to_string(client->Glimmets().Value()));
    platform::Ref<ExampleGame> self(this);
    glimmetsToken_ = client->Glimmets().AddOnValueChanged([self](int amount) {
        if (ExampleGame* game = self.Get()) game->glimmetsAmountText.SetText(std::to_string(amount));
    });
    platform::Log::Info("OMBRIX: Initialized successfully!");
}

// Switches between two complete states: connected shows the main screen alone, disconnected shows
// the error text and the retry button. Each branch sets all three, so the result does not depend
// on what was shown before.
void ExampleGame::OnConnectedChanged(bool connected) {
    SetShown(loadingObject, false);
    if (connected) {
        errorText.SetActive(false);
        retryButton.SetActive(false);
        SetShown(mainScreen, true);
    } else {
        errorText.SetActive(true);
        errorText.SetText("Disconnected");
        retryButton.SetActive(true);
        SetShown(mainScreen, false);
    }
}

// The error state for a failed start: same layout as a lost connection, but with the error's own
// message, which is also logged.
void ExampleGame::OnOmbrixFailed(const std::exception_ptr& error) {
    const std::string message = MessageOf(error);
    SetShown(mainScreen, false);
    SetShown(loadingObject, false);
    errorText.SetActive(true);
    errorText.SetText(message);
    retryButton.SetActive(true);
    platform::Log::Error("OMBRIX: Initialization failed: " + message);
}

void ExampleGame::ToggleBanner() {
    // Shows the banner; it is never hidden from here.
    auto wrapper = ads.lock();
    if (!wrapper) return platform::Log::Warning("No ads module is running");
    wrapper->SetBannerShown(true);
}

void ExampleGame::IncrementTestQuests() {
    if (!client) return platform::Log::Warning("No web-service client yet");
    // Disabled until the promise settles, so further clicks cannot start overlapping increments.
    // The Always step enables it again after success and failure alike.
    incrementQuestButton.SetInteractable(false);
    platform::Ref<ExampleGame> self(this);
    client->IncrementQuest("test_quest", 1)
        ->Done([] { platform::Log::Info("Quest incremented!"); })
        .Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); })
        .Always([self] {
            if (ExampleGame* game = self.Get()) game->incrementQuestButton.SetInteractable(true);
        });
}

void ExampleGame::IncrementTestAchievement() {
    if (!client) return platform::Log::Warning("No web-service client yet");
    // Held disabled in the same way as the quest button until this request has settled.
    incrementAchievementButton.SetInteractable(false);
    platform::Ref<ExampleGame> self(this);
    client->IncrementAchievement("test_achievement", 1)
        ->Done([] { platform::Log::Info("Achievement incremented!"); })
        .Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); })
        .Always([self] {
            if (ExampleGame* game = self.Get()) game->incrementAchievementButton.SetInteractable(true);
        });
}

// Takes both listeners off the client, which may outlive the screen if others share it. Does
// nothing when WireApp never got a client.
void ExampleGame::Unsubscribe() {
    if (!client) return;
    if (connectedToken_ != 0) client->Connected().RemoveOnValueChanged(connectedToken_);
    if (glimmetsToken_ != 0) client->Glimmets().RemoveOnValueChanged(glimmetsToken_);
    // Zeroed so that a second call, from the destructor after OnDestroy, removes nothing twice.
    connectedToken_ = glimmetsToken_ = 0;
}

void ExampleGame::OnDestroy() { Unsubscribe(); }

void ExampleGame::Describe(platform::json::RecordBuilder<ExampleGame>& record) {
    // The names are the keys of the saved fields, so renaming one cuts it off from existing data.
    // The client, the ads module and the tokens are left out, as they are found anew at run time.
    record.Base<platform::Component>()
        .Field("loadingObject", &ExampleGame::loadingObject)
        .Field("mainScreen", &ExampleGame::mainScreen)
        .Field("glimmetsAmountText", &ExampleGame::glimmetsAmountText)
        .Field("errorText", &ExampleGame::errorText)
        .Field("incrementQuestButton", &ExampleGame::incrementQuestButton)
        .Field("incrementAchievementButton", &ExampleGame::incrementAchievementButton)
        .Field("showProgressButton", &ExampleGame::showProgressButton)
        .Field("watchRewardedAdButton", &ExampleGame::watchRewardedAdButton)
        .Field("watchInterstitialAdButton", &ExampleGame::watchInterstitialAdButton)
        .Field("toggleBanner", &ExampleGame::toggleBanner)
        .Field("retryButton", &ExampleGame::retryButton)
        .Field("showRateUs", &ExampleGame::showRateUs)
        .Field("spendGlimmet", &ExampleGame::spendGlimmet);
}

}  // namespace qorvane::examples
