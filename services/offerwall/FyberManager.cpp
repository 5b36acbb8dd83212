/*
 * Keeps one offer wall requested ahead of time and opens it on demand. GetInitPromise gathers the
 * config, the SDK and the login module, and InitFyber starts the SDK once the backend login is
 * done. RequestOffer then asks for a wall, the SDK events connected in Subscribe record the answer
 * in loadedAd and isOfferAvailable, and Show uses it up; closing the wall asks for the next one. A
 * held wall or a request under way holds back another request.
 */
#include "services/offerwall/FyberManager.h"

#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/OnScreen.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/offerwall/SimulatedOfferWallWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::offerwall {

using vantor::core::IPromisePtr;
using vantor::core::Promise;

FyberManager::FyberManager(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

// The callbacks test whether their weak pointer has expired, not the flag's value. `alive` is
// declared last, so it is destroyed first, before the members those callbacks use.
FyberManager::~FyberManager() { *alive = false; }

// Only lines sent through here reach logSink; the warnings and info lines elsewhere in this class
// go to the log alone.
void FyberManager::Error(const std::string& line) const {
    platform::Log::Error(line);
    if (logSink) logSink(line);
}

bool FyberManager::ReadConsent() const {
    if (hasUserConsent) return hasUserConsent();
    // The key's presence counts as acceptance, whatever its value. Preferences that are not open
    // yet count as no consent.
    return platform::prefs::Prefs::IsOpen() && platform::prefs::Prefs::HasKey("privacy_policy_accepted");
}

void FyberManager::RefreshConsent() {
    if (!sdk) return;
    const bool consent = ReadConsent();
    // An empty consentSent equals neither true nor false, so the first call passes the consent on
    // even when it is false. After that, false followed by false sends nothing and false followed
    // by true sends true.
    if (consentSent == consent) return;
    consentSent = consent;
    sdk->setGdprConsent(consent);
}

std::shared_ptr<platform::sdk::IOfferWallSdk> FyberManager::MakeEmbeddedSdk() {
    platform::sdk::SimulatedOfferWallSettings settings;
    settings.answers = config->simulation.answers;
    settings.answerDelay = config->simulation.answerDelay;
    settings.showSeconds = config->simulation.showSeconds;
    // Unscaled waits: a paused game cannot hold the offer wall's answers.
    auto sim = std::make_shared<platform::sdk::SimulatedOfferWall>(
        settings, [this, weak = std::weak_ptr<bool>(alive)](float seconds, std::function<void()> action) {
            // Checked before `timer` and `app` are read, because the simulated wall is shared and
            // may outlive this module.
            if (weak.expired()) return;
            vantor::core::ITimer* t = timer ? timer : (app ? app->Timer() : nullptr);
            if (!t) {
                platform::Log::Warning("Offer wall: no timer; an answer is dropped");
                return;
            }
            // The module can also go away during the wait, so the action is guarded a second time
            // when it ends.
            t->WaitForUnscaled(seconds)->Done([weak, action] {
                if (!weak.expired()) action();
            });
        });
    sim->log = [](const std::string& line) { platform::Log::Info(line); };
    if (!presenter && platform::sdk::OnScreen::Active())
        presenter = std::make_shared<OfferWallWindowPresenter>([this] { return app ? app->Windows() : nullptr; });
    // The simulated wall gets a plain pointer, so the `presenter` member must stay set for as long
    // as the wall uses it. It is null when nothing is shown on screen and none was given.
    sim->presenter = presenter.get();
    return sim;
}

void FyberManager::Subscribe() {
    // These handlers capture `this` without the `alive` check because Unload, or else the
    // destructor, drops their connections.
    connections.push_back(sdk->onAdAvailable.Connect([this](platform::sdk::AdHandle ad) {
        isRequesting = false;
        loadedAd = ad;
        isOfferAvailable.SetValue(true);
    }));
    connections.push_back(sdk->onAdNotAvailable.Connect([this](platform::sdk::AdFormat format) {
        isRequesting = false;
        Error("Ad not available: " + std::string(platform::sdk::ToName(format)));
        vantor::core::ITimer* t = timer ? timer : (app ? app->Timer() : nullptr);
        if (!t) return;
        // The flag was cleared above, so the delayed RequestOffer is not turned away. With the
        // default delay it runs 3 scaled seconds later. Without a timer no retry is planned, and
        // regaining focus is what asks again.
        t->WaitFor(config->requestDelayOnFail)->Done([this, weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) RequestOffer();
        });
    }));
    // No retry is timed after a failed request; with the flag cleared, the next return of focus
    // can ask again.
    connections.push_back(sdk->onRequestFailed.Connect([this](platform::sdk::RequestError error) {
        isRequesting = false;
        Error("Ad request failed: " + error.description);
    }));
    connections.push_back(
        sdk->onNativeError.Connect([this](std::string text) { Error("Fyber native error: " + text); }));
    connections.push_back(sdk->onAdStarted.Connect([this](platform::sdk::AdHandle) { onWallOpened.Raise(); }));
    connections.push_back(sdk->onAdFinished.Connect([this](platform::sdk::AdResult) {
        onWallClosed.Raise();
        // Show already cleared loadedAd, so this request for the next wall goes through.
        RequestOffer();
    }));
}

IPromisePtr<> FyberManager::GetInitPromise() {
    if (!config) config = GetModuleConfig<FyberConfig>();
    if (!config) config = std::make_shared<FyberConfig>();
    isOfferAvailable.SetValue(false);
    if (!sdk) sdk = MakeEmbeddedSdk();
    // The events are connected and the consent is passed on before InitFyber can start the SDK, so
    // the start already has both.
    Subscribe();
    if (vantor::core::IBoot* boot = app ? app->Boot() : nullptr)
        focusToken = boot->AddOnFocused([this, weak = std::weak_ptr<bool>(alive)](bool focused) {
            if (weak.expired() || !focused) return;
            if (!isRequesting && fyberInitialized) RequestOffer();
        });
    RefreshConsent();
    auth = app ? app->GetModule<vantor::core::ICloudAuthentication>() : nullptr;
    if (!auth) {
        platform::Log::Warning("Offer wall: no backend login module; the offer wall is not started");
    } else if (auth->LoggedIn() && !auth->LoggedInCustomId().empty()) {
        InitFyber();
    } else {
        // Also taken when the player is logged in with an empty custom id. Later logins may call
        // this again, which InitFyber's flag turns into nothing.
        loginToken = auth->OnLogin().Subscribe([this, weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) InitFyber();
        });
    }
    // After the start above: the flag of its first request is cleared again.
    isRequesting = false;
    return Promise<>::Resolved();
}

void FyberManager::Unload() {
    connections.clear();
    if (focusToken != 0) {
        if (vantor::core::IBoot* boot = app ? app->Boot() : nullptr) boot->RemoveOnFocused(focusToken);
        focusToken = 0;
    }
    // Token 0 means no subscription was made; both tokens are reset so that a second Unload
    // removes nothing twice.
    if (loginToken != 0 && auth) auth->OnLogin().Unsubscribe(loginToken);
    loginToken = 0;
    Module::Unload();
}

void FyberManager::InitFyber() {
    if (fyberInitialized || !auth || !sdk) return;
    // Set before the start, so a call that comes back in during it returns at once.
    fyberInitialized = true;
    sdk->start(config->appId, auth->LoggedInCustomId(), config->securityToken);
    RequestOffer();
}

void FyberManager::RequestOffer() {
    if (loadedAd || isRequesting || !sdk || !auth) return;
    std::string titleId;
    // A title id that cannot be read ends the attempt before isRequesting is set, so a later
    // trigger can try again.
    try {
        titleId = auth->TitleId();
    } catch (const std::exception& e) {
        Error(std::string("Offer wall: no request without a title id: ") + e.what());
        return;
    }
    RefreshConsent();
    isOfferAvailable.SetValue(false);
    auto requester = sdk->createOfferWallRequester();
    requester->addParameter("pub0", titleId).setCloseOnRedirect(false);
    requester->request();
    isRequesting = true;
}

bool FyberManager::Show() {
    if (!loadedAd) return false;
    const platform::sdk::AdHandle ad = *loadedAd;
    // The handle is copied and the hold released before the wall starts, so each wall opens at
    // most once and listeners see it as gone. The SDK is set here, since only its own event fills
    // loadedAd.
    loadedAd.reset();
    isOfferAvailable.SetValue(false);
    sdk->startAd(ad);
    return true;
}

void FyberManager::Describe(platform::json::RecordBuilder<FyberManager>& record) {
    // The login module is marked as a dependency because GetInitPromise looks it up just once and
    // does not start the wall without it.
    record.Base<vantor::core::Module>()
        .Interface<core::IOfferWall>()
        .Mark(vantor::core::DependsOnModules::Key,
              vantor::core::DependsOnModules::Of<vantor::core::ICloudAuthentication>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(FyberConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<FyberManager>(link);
            });
}

}  // namespace qorvane::offerwall
