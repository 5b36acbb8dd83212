// The example screen as `tessary --scene Scenes/Example` starts it, headless, frame by frame: it
// boots the App itself, its buttons reach the ads, the rate-us prompt and the web-service client,
// it follows the client's connection, and "k" writes a screenshot into the folder of the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/GameContent.h"
#include "game/examples/ExampleClient.h"
#include "game/examples/ExampleGame.h"
#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/wallet/IWalletManager.h"
#include "meta/webservice/IOmbrixClient.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/IAdsManager.h"
#include "services/rateus/RateUsWindow.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qorvane::examples::ExampleGame;
using vantor::core::GenericButton;

// A client whose answers the test gives.
class FakeClient : public qorvane::examples::IExampleClient {
public:
    // Starts true, so the screen can reach its main view without the test touching the connection;
    // the test later sets it to false and back to drive the disconnect and the return.
    vantor::core::StatefulEvent<bool> connected{true};
    vantor::core::StatefulEvent<int> glimmets{7};
    // Every IncrementQuest call hands out this one promise, and it stays pending until the test
    // resolves it. That gap is what lets the test catch the button locked in mid-request.
    vantor::core::PromisePtr<> questPromise = vantor::core::Promise<>::Create();
    int opened = 0, reconnects = 0;
    // The amounts asked for, in call order. A spend leaves glimmets as it is, so the balance
    // changes only when the test sets it.
    std::vector<int> spends;

    vantor::core::IStatefulEvent<bool>& Connected() override { return connected; }
    vantor::core::IStatefulEvent<int>& Glimmets() override { return glimmets; }
    // The first attempt is refused at once, as a client that is not ready refuses.
    vantor::core::IPromisePtr<> Reconnect() override {
        // The refusal is thrown out of the call itself instead of arriving as a rejected promise,
        // so the screen has to cope with both ways of failing. The refused attempt is counted too:
        // one refusal and one success leave reconnects at 2.
        if (reconnects++ == 0) throw platform::InvalidOperationException("Cannot reconnect. Ombrix is not initialized");
        return vantor::core::Promise<>::Resolved();
    }
    void OpenInterface() override { ++opened; }
    vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) override {
        spends.push_back(amount);
        return vantor::core::Promise<bool>::Resolved(true);
    }
    vantor::core::IPromisePtr<> IncrementQuest(const std::string&, int) override { return questPromise; }
    vantor::core::IPromisePtr<> IncrementAchievement(const std::string&, int) override {
        // The promise is already rejected when it is returned, so the failure reaches the screen
        // through the promise, unlike the throw in Reconnect.
        return vantor::core::Promise<>::Rejected(std::make_exception_ptr(std::runtime_error("no such achievement")));
    }
};

// False for an empty reference, and also for an object that is itself active but sits under an
// inactive parent.
bool Shown(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}
bool Shown(const GenericButton& button) {
    platform::GameObject* go = button.SceneObject();
    return go && go->activeInHierarchy();
}

// Presses and releases at the centre of the button's rectangle on the screen, so whatever covers
// that point gets the click: call it only when the button is shown and free. The cast is
// unchecked, so the button must sit on a RectTransform. The scripts look for the effect some
// frames later, not right after the call.
void Click(const GenericButton& button) {
    auto& rect = static_cast<platform::ui::RectTransform&>(*button.Transform());
    const platform::Vector2 centre = rect.screenRect().center();
    platform::InputSystem::Main().PushPointerDown(centre.x, centre.y);
    platform::InputSystem::Main().PushPointerUp(centre.x, centre.y);
}

// Runs the example scene; `script` is called after every frame with the frame's number and the
// screen (null until the scene is there) and returns false to stop.
struct ExampleRun {
    // Declared first because the constructor builds its paths from it; members are destroyed in
    // reverse order, so the folder also outlasts the run and the log.
    testsupport::TempFolder dir{"tessary-example-run"};
    tessary::app::AppOptions options;
    e2etest::GameRun run;
    // Captures from before the app starts until the ExampleRun ends, so boot messages are included
    // and the checks after Run can still read them.
    platform::ScopedLogCapture log;

    ExampleRun() {
        options.headless = true;
        options.dataDir = (dir / "data").string();
        options.scene = tessary::app::ExampleSceneAddress;
        options.screenshot = (dir / "last.png").string();  // frames are drawn (off-screen)
        options.screenshotDir = (dir / "shots").string();
    }
    // Returns the exit status of RunApp. Only a script that returns false ends the loop cleanly: a
    // quit requested by the app, or 3000 frames (50 seconds of game time at 1/60), falls through
    // to the recorded failure.
    int Run(const std::function<bool(int, ExampleGame*)>& script) {
        // The hook holds the script by reference, so it must not be called once Run has returned.
        run.hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
            for (int frame = 0; frame < 3000 && !runtime.application().quitRequested(); ++frame) {
                runtime.Step(1.0f / 60);
                platform::World* world = platform::World::Current();
                if (!script(frame, world ? world->FindObjectOfType<ExampleGame>() : nullptr)) return;
            }
            ADD_FAILURE() << "the script did not finish";
        };
        return tessary::app::RunApp(options, run.hooks);
    }
};

TEST(ExampleScreenRun, BootsByItselfAndDrivesTheEmbeddedServices) {
    ExampleRun r;
    std::vector<std::string> rewardedPlacements;
    int rewardedEnded = 0;
    // What the script sees is copied into locals like these and checked after the run, when the
    // scene can no longer be asked.
    bool loadingBefore = false, bannerShown = false, rateUsShown = false;
    // The script is a small state machine. Returning true from inside a case keeps the same step
    // for the next frame, while a break moves on to the next step and sets the pause before it.
    // The frame limits in the waits let a step that never succeeds move on, so it shows up as a
    // failed check below and not as a script that did not finish.
    int step = 0, waitUntil = 0;
    // Each step clicks once the screen is free again (an ad or the prompt covers it while shown).
    const int status = r.Run([&](int frame, ExampleGame* game) {
        if (!game) return true;
        if (frame < waitUntil) return true;
        auto* app = vantor::core::App::Core();
        auto ads = app ? app->GetModule<qorvane::core::IAdsManager>() : nullptr;
        switch (step) {
            case 0:  // loading until the client is up
                if (!Shown(game->mainScreen)) {
                    // Kept once seen: the loading object needs to show in only one of the frames
                    // before the main screen.
                    loadingBefore = loadingBefore || Shown(game->loadingObject);
                    return true;
                }
                if (!ads) return true;
                // Subscribed before the first click, so no show or close of an ad is missed. The
                // handlers write to locals declared ahead of the run, which outlive it.
                ads->OnRewardedShowStarted().Subscribe([&](const std::string& p) { rewardedPlacements.push_back(p); });
                ads->OnRewardedClosed().Subscribe([&](const std::string&) { ++rewardedEnded; });
                Click(game->toggleBanner);
                break;
            case 1:
                bannerShown = ads && ads->BannerShown().Value();
                // Polls until the banner is up or frame 600 (ten seconds) is reached; in the
                // latter case bannerShown stays false for the check at the end.
                if (!bannerShown && frame < 600) return true;
                Click(game->spendGlimmet);
                // The key goes down here and up in the next step, five frames later, so it is held
                // across several frames.
                platform::InputSystem::Main().PushKey("k", true);
                break;
            case 2:
                platform::InputSystem::Main().PushKey("k", false);
                // The prefix matches either answer, so the wait ends on True as well as False;
                // which one it was is checked after the run.
                if (!r.log->Contains(platform::LogLevel::Info, "spent: ") && frame < 900) return true;
                Click(game->watchRewardedAdButton);
                break;
            case 3:
                // Waits for the ad to close, not just to start, since the prompt's button cannot
                // be clicked while the ad covers it.
                if (rewardedEnded == 0 && frame < 1500) return true;
                Click(game->showRateUs);
                break;
            case 4: {
                platform::World* world = platform::World::Current();
                auto* window = world ? world->FindObjectOfType<qorvane::rateus::RateUsWindow>() : nullptr;
                rateUsShown = window && window->gameObject()->activeInHierarchy();
                // Both outcomes return from here, so the step number never goes past 4: true polls
                // again, false ends the run once the prompt shows or frame 1800 is reached, well
                // inside the loop's 3000.
                return !rateUsShown && frame < 1800;
            }
        }
        ++step;
        waitUntil = frame + 5;
        return true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(loadingBefore);
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "App initialized"));
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "OMBRIX: Initialized successfully!"));
    EXPECT_EQ(rewardedPlacements, (std::vector<std::string>{"general_ad"}));
    EXPECT_TRUE(bannerShown);
    EXPECT_TRUE(rateUsShown);
    // A new player has no glimmets to spend.
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "spent: False"));
    // One App only: the screen's own boot, not the start-up's as well.
    size_t boots = 0;
    // Each comparison adds 0 or 1, and it matches the whole message, so longer messages that
    // merely contain the text are not counted.
    for (const std::string& m : r.log->Messages(platform::LogLevel::Info)) boots += m == "App initialized";
    EXPECT_EQ(boots, 1u);
    // "k" wrote a shot of the camera into the folder of the command line.
    EXPECT_TRUE(fs::exists(r.dir / "shots" / "screen_3840x2160_0.ppm"));
    // The size is 3840 x 2160 pixels at three bytes each: 8294400 x 3 = 24883200.
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "Wrote screenshot " + (r.dir / "shots").string() +
                                                              "/screen_3840x2160_0.ppm of size 24883200"));
}

TEST(ExampleScreenRun, FollowsTheClientsConnectionBalanceAndIncrements) {
    auto client = std::make_shared<FakeClient>();
    // Has to be in place before the run starts, so that the screen finds this client. The test
    // keeps its own pointer to drive the same object from the script.
    qorvane::examples::ExampleClientSource::Set([client] { return client; });
    ExampleRun r;
    int step = 0, waitUntil = 0;
    bool buttonLocked = false, buttonBack = false, achievementBack = false;
    std::string balance, balanceLater, errorShown;
    bool disconnectedOk = false, reconnectedOk = false;
    const int status = r.Run([&](int frame, ExampleGame* game) {
        if (!game || frame < waitUntil) return true;
        switch (step) {
            case 0:
                if (!Shown(game->mainScreen)) return true;
                balance = game->glimmetsAmountText.Text();
                client->glimmets.SetValue(12);
                // Read in the same frame as the change, with no Step between, so the label must
                // follow the value directly from its event.
                balanceLater = game->glimmetsAmountText.Text();
                Click(game->incrementQuestButton);
                break;
            case 1:
                // Three frames after the click the promise is still pending, so the button must be
                // locked. Resolving it and reading again in the same frame shows that the unlock
                // comes with the promise, not with a later frame.
                buttonLocked = !game->incrementQuestButton.Interactable();
                client->questPromise->Resolve();
                buttonBack = game->incrementQuestButton.Interactable();
                Click(game->incrementAchievementButton);
                break;
            case 2:
                // The rejected request must give the button back too, or one failure would lock it
                // for good.
                achievementBack = game->incrementAchievementButton.Interactable();
                Click(game->spendGlimmet);
                break;
            case 3: Click(game->showProgressButton); break;
            case 4:
                client->connected.SetValue(false);
                disconnectedOk = !Shown(game->mainScreen) && Shown(game->retryButton) &&
                                 Shown(game->errorText.TargetRef()) && !Shown(game->loadingObject);
                errorShown = game->errorText.Text();
                break;
            // The first retry meets the thrown refusal and the second succeeds, so the button has
            // to stay usable after an exception. Neither changes the connection; the next step
            // does that by hand.
            case 5: Click(game->retryButton); break;
            case 6: Click(game->retryButton); break;
            case 7:
                client->connected.SetValue(true);
                reconnectedOk =
                    Shown(game->mainScreen) && !Shown(game->retryButton) && !Shown(game->errorText.TargetRef());
                return false;
        }
        ++step;
        waitUntil = frame + 3;
        return true;
    });
    // The source is shared beyond this run, so it is cleared here; otherwise the next test's
    // screen would get this fake in place of the App's own client.
    qorvane::examples::ExampleClientSource::Set(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(balance, "7");
    EXPECT_EQ(balanceLater, "12");
    EXPECT_TRUE(buttonLocked);
    EXPECT_TRUE(buttonBack);
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "Quest incremented!"));
    EXPECT_FALSE(r.log->Contains(platform::LogLevel::Info, "Achievement incremented!"));
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Exception, "no such achievement"));
    EXPECT_TRUE(achievementBack);
    EXPECT_EQ(client->spends, std::vector<int>{1});
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Info, "spent: True"));
    EXPECT_EQ(client->opened, 1);
    EXPECT_TRUE(disconnectedOk);
    EXPECT_EQ(errorShown, "Disconnected");
    EXPECT_EQ(client->reconnects, 2);
    EXPECT_TRUE(r.log->Contains(platform::LogLevel::Exception, "Cannot reconnect. Ombrix is not initialized"));
    EXPECT_TRUE(reconnectedOk);
}

// With no client installed the screen goes through the App's web-service client: its balance, and
// "Show progress" opens the progress window only once the client's gate passes (a new player on
// level 1, outside the editor, passes it with a positive balance). The run then ends with the window
// still shown, or closed again: either way the App's modules end with the App (a window that kept
// the tracker crashed the exit).
TEST(ExampleScreenRun, ShowProgressOpensTheProgressWindowThroughTheClientsGate) {
    // Each pass builds a fresh ExampleRun, so both endings get a full boot and exit of their own,
    // with a new data folder.
    for (const bool closeBeforeExit : {false, true}) {
        SCOPED_TRACE(closeBeforeExit ? "closed before the exit" : "shown at the exit");
        ExampleRun r;
        int step = 0, waitUntil = 0;
        // Each flag starts at the value that fails its check, so a run that stops before reaching
        // a step cannot pass by default.
        bool realClient = false, openedWithoutGlimmets = true, openedWithGlimmets = false;
        std::string balance;
        auto progressWindowShown = [] {
            platform::World* world = platform::World::Current();
            auto* window = world ? world->FindObjectOfType<qorvane::progresstracker::ProgressTrackerWindow>() : nullptr;
            return window && window->IsShown();
        };
        const int status = r.Run([&](int frame, ExampleGame* game) {
            if (!game || frame < waitUntil) return true;
            vantor::core::App* app = vantor::core::App::Core();
            switch (step) {
                case 0:
                    if (!Shown(game->mainScreen)) return true;
                    realClient = dynamic_cast<qorvane::examples::OmbrixExampleClient*>(game->client.get()) != nullptr;
                    Click(game->showProgressButton);
                    // Half a second instead of the usual three frames, to give a window that
                    // should stay closed time to appear. The max below keeps the longer wait: from
                    // frame 100 it is 130, not 103.
                    waitUntil = frame + 30;
                    break;
                case 1: {
                    openedWithoutGlimmets = progressWindowShown();
                    auto wallet = app ? app->GetModule<qorvane::wallet::IWalletManager>() : nullptr;
                    // Ends the run early; the balance then stays empty and the checks below fail.
                    if (!wallet) return false;
                    // Sets the positive balance the gate asks for. The label is read straight
                    // after, in the same frame, so it must already show 3.
                    wallet->ForceRefresh(3);
                    balance = game->glimmetsAmountText.Text();
                    Click(game->showProgressButton);
                    break;
                }
                case 2:
                    openedWithGlimmets = progressWindowShown();
                    if (!openedWithGlimmets && frame < 600) return true;
                    // Leaves the loop with the window still up, so the App shuts down while it is
                    // shown; the other pass hides it first and runs another 60 frames, a second of
                    // game time, before ending.
                    if (!closeBeforeExit) return false;
                    if (platform::World* world = platform::World::Current())
                        if (auto* window = world->FindObjectOfType<qorvane::progresstracker::ProgressTrackerWindow>())
                            window->Hide();
                    waitUntil = frame + 60;
                    break;
                case 3: return false;
            }
            ++step;
            waitUntil = std::max(waitUntil, frame + 3);
            return true;
        });
        // The status covers the shutdown as well, since RunApp returns only after the App has
        // ended.
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(realClient);
        EXPECT_FALSE(openedWithoutGlimmets);
        EXPECT_EQ(balance, "3");
        EXPECT_TRUE(openedWithGlimmets);
    }
}

}  // namespace
