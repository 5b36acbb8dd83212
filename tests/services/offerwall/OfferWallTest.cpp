// The offer-wall module over a recording SDK (start after login, requests, answers, retries,
// focus, show, consent, missing login module or title id), its button, and the embedded
// simulated offer wall.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeCloudAuthentication.h"
#include "FakeOfferWallSdk.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/offerwall/SimulatedOfferWall.h"
#include "services/offerwall/FyberManager.h"
#include "services/offerwall/OpenOfferWallButton.h"
#include "tests/services/ads/AdsStackSupport.h"
#include "ui/pools/AppLookups.h"

namespace offerwalltest {
namespace {

// A world of scene objects, current for the life of this object.
struct CurrentWorld {
    // Scene objects need a current world, so fixtures declare this before anything that creates
    // them.
    platform::World world;
    CurrentWorld() { world.MakeCurrent(); }
    // Runs before the world member is destroyed, so the world stops being current while it still
    // exists.
    ~CurrentWorld() { world.ReleaseCurrent(); }
};

using qorvane::offerwall::FyberConfig;
using qorvane::offerwall::FyberManager;
using platform::sdk::AdFormat;
using platform::sdk::AdHandle;

constexpr const char* kToken = "s3cr3t-token-42";
constexpr const char* kAppId = "app-9001";

// The constructor only wires the manager. SetUp and Init wait for Start, so a test can first
// choose the login state, the consent or the list of ready modules.
struct OfferWall : ::testing::Test {
    // Declared first and so destroyed last, after the manager and the other members.
    CurrentWorld world;
    // The manager keeps a plain pointer to this timer, so the timer is declared before it and
    // outlives it.
    adstest::ManualTimer timer;
    adstest::RecordingBoot boot;
    adstest::NetworksApp app;
    std::shared_ptr<FakeCloudAuthentication> auth = std::make_shared<FakeCloudAuthentication>();
    std::shared_ptr<FakeOfferWallSdk> sdk = std::make_shared<FakeOfferWallSdk>();
    std::shared_ptr<FyberConfig> config = std::make_shared<FyberConfig>();
    std::shared_ptr<FyberManager> wall = std::make_shared<FyberManager>();
    // Read through a callback whenever the manager asks, so a test can flip it after Init and the
    // next query sees the new value.
    bool consentGiven = false;
    std::vector<std::string> log;
    std::vector<std::string> events;
    platform::ScopedLogCapture engineLog;

    OfferWall() {
        config->securityToken = kToken;
        config->appId = kAppId;
        app.boot = &boot;
        app.ready.push_back(auth);
        wall->config = config;
        wall->sdk = sdk;
        wall->timer = &timer;
        wall->hasUserConsent = [this] { return consentGiven; };
        wall->logSink = [this](const std::string& line) { log.push_back(line); };
        wall->OnWallOpened().Subscribe([this] { events.push_back("opened"); });
        wall->OnWallClosed().Subscribe([this] { events.push_back("closed"); });
    }
    void Start() {
        wall->SetUp(&app);
        wall->Init();
    }
    // Logged in as "abc" with the first request answered "available".
    void StartHolding() {
        auth->loggedIn = true;
        // The login is set before Start, so the SDK start and the first request both go out during
        // Init. The answer is then raised by hand with handle 1, and the recorded calls are
        // cleared so that later counts begin at zero.
        auth->customId = "abc";
        Start();
        sdk->onAdAvailable.Raise(AdHandle{1, AdFormat::OfferWall});
        sdk->calls.clear();
    }
};

TEST_F(OfferWall, TheSdkStartsAtTheFirstLoginAndOneRequestFollowsAtOnce) {
    Start();
    // Consent is passed during Init, while nobody is logged in; the start itself waits for the
    // login.
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"setGdprConsent false"});
    EXPECT_FALSE(wall->IsOfferAvailable().Value());

    auth->LogIn("abc");
    EXPECT_EQ(sdk->calls,
              (std::vector<std::string>{"setGdprConsent false", std::string("start ") + kAppId + " abc", "request"}));
    // The recorded start line holds the application id and the user id but not the token, so the
    // token is compared on its own.
    EXPECT_EQ(sdk->lastToken, kToken);
    ASSERT_EQ(sdk->requests.size(), 1u);
    EXPECT_EQ(sdk->requests[0].parameters, (std::map<std::string, std::string>{{"pub0", "tessary"}}));
    // The optional tells "set to false" apart from "never set", so this fails if the manager skips
    // the call.
    EXPECT_EQ(sdk->requests[0].closeOnRedirect, std::optional<bool>(false));
    EXPECT_TRUE(wall->IsRequesting());

    // A later login starts nothing more.
    auth->LogIn("def");
    EXPECT_EQ(sdk->Count("start"), 1u);
    EXPECT_EQ(sdk->Count("request"), 1u);
    // Neither the token nor the application id reach any log.
    for (const auto& entry : engineLog->Entries()) {
        EXPECT_EQ(entry.message.find(kToken), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kAppId), std::string::npos) << entry.message;
    }
}

TEST_F(OfferWall, LoggedInAtInitTheFirstRequestFlagIsClearedAgain) {
    auth->loggedIn = true;
    auth->customId = "abc";
    Start();
    EXPECT_EQ(sdk->Count("start"), 1u);
    EXPECT_EQ(sdk->Count("request"), 1u);
    // The request went out inside Init, yet the flag ends false, while a login after Init leaves
    // it true for the same request. The flag alone therefore doesn't tell whether a request is
    // still unanswered; the recorded calls do.
    EXPECT_FALSE(wall->IsRequesting());
}

TEST_F(OfferWall, NotAvailableAsksAgainAfterThreeScaledSecondsAndAFailedRequestWaitsForFocus) {
    auth->loggedIn = true;
    auth->customId = "abc";
    Start();
    // One answer is reported twice: through the log sink and as an error in the engine log.
    sdk->onAdNotAvailable.Raise(AdFormat::OfferWall);
    EXPECT_EQ(log, std::vector<std::string>{"Ad not available: OfferWall"});
    EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Error, "Ad not available: OfferWall"));
    // Scaled time: a paused game holds the retry.
    timer.timeScale = 0;
    // Ten seconds at scale 0 add nothing to the wait. Back at scale 1, 2.9 s still leaves one
    // request, and the next 0.1 s completes the three seconds and brings the second.
    timer.Advance(10);
    EXPECT_EQ(sdk->Count("request"), 1u);
    timer.timeScale = 1;
    timer.Advance(2.9f);
    EXPECT_EQ(sdk->Count("request"), 1u);
    timer.Advance(0.1f);
    EXPECT_EQ(sdk->Count("request"), 2u);

    sdk->onRequestFailed.Raise(platform::sdk::RequestError{"x"});
    EXPECT_EQ(log.back(), "Ad request failed: x");
    // Unlike "not available", a failure sets no timer: 30 s pass without a third request, and only
    // the regained focus sends it.
    timer.Advance(30);
    EXPECT_EQ(sdk->Count("request"), 2u);
    boot.focused.Raise(true);
    EXPECT_EQ(sdk->Count("request"), 3u);

    sdk->onNativeError.Raise("boom");
    EXPECT_EQ(log.back(), "Fyber native error: boom");
}

TEST_F(OfferWall, AHeldWallIsShownOnceAndItsCloseAsksForTheNext) {
    StartHolding();
    EXPECT_TRUE(wall->IsOfferAvailable().Value());
    EXPECT_FALSE(wall->IsRequesting());
    // Focus while a wall is held: no request.
    boot.focused.Raise(true);
    EXPECT_TRUE(sdk->calls.empty());

    // Show uses up the held wall at once: availability drops before the SDK reports anything, and
    // the same handle id 1 goes back to the SDK. A second Show finds nothing held and returns
    // false without another startAd.
    EXPECT_TRUE(wall->Show());
    EXPECT_FALSE(wall->IsOfferAvailable().Value());
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"startAd 1"});
    EXPECT_FALSE(wall->Show());
    EXPECT_EQ(sdk->Count("startAd"), 1u);

    sdk->onAdStarted.Raise(AdHandle{1, AdFormat::OfferWall});
    // The opened event comes from the SDK's started callback. Had Show raised one as well, the
    // list would hold two entries here.
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    sdk->onAdFinished.Raise(platform::sdk::AdResult{});
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    // The calls were cleared in StartHolding, so this single request is the one sent by the close.
    EXPECT_EQ(sdk->Count("request"), 1u);
}

TEST_F(OfferWall, NothingHeldShowReturnsFalseAndChangesNothing) {
    Start();
    EXPECT_FALSE(wall->Show());
    EXPECT_EQ(sdk->Count("startAd"), 0u);
    EXPECT_FALSE(wall->IsOfferAvailable().Value());
}

TEST_F(OfferWall, ConsentFollowsThePrivacyAcceptanceAndIsPassedAgainWhenGiven) {
    auth->loggedIn = true;
    auth->customId = "abc";
    Start();
    EXPECT_EQ(sdk->calls.front(), "setGdprConsent false");
    // Flipping the flag notifies nobody. The manager reads it again when it next makes a request,
    // which the failure followed by the focus brings about.
    consentGiven = true;
    sdk->onRequestFailed.Raise(platform::sdk::RequestError{"x"});
    boot.focused.Raise(true);
    // Takes the last two calls, because the order matters: the new consent has to reach the SDK
    // before the request it applies to.
    const std::vector<std::string> tail(sdk->calls.end() - 2, sdk->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"setGdprConsent true", "request"}));
    // One call from Init with false and one from the new request with true.
    EXPECT_EQ(sdk->Count("setGdprConsent"), 2u);
}

TEST_F(OfferWall, WithoutALoginModuleOrATitleIdNothingIsRequested) {
    {
        // Removes the only login module, which the fixture's constructor had put in the list.
        app.ready.clear();
        Start();
        EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Warning, "no backend login module"));
        // Focus sends a request in the other tests once the SDK was started. Here it was never
        // started, so focus must do nothing.
        boot.focused.Raise(true);
        EXPECT_EQ(sdk->Count("start"), 0u);
        EXPECT_EQ(sdk->Count("request"), 0u);
        EXPECT_FALSE(wall->FyberInitialized());
    }
    // A second manager with its own SDK, so its counts start at zero. Its hasUserConsent and
    // logSink stay unset, and Init has to run without them.
    auto second = std::make_shared<FyberManager>();
    auto sdk2 = std::make_shared<FakeOfferWallSdk>();
    second->config = config;
    second->sdk = sdk2;
    second->timer = &timer;
    app.ready = {auth};
    auth->titleId = "";
    auth->loggedIn = true;
    auth->customId = "abc";
    second->SetUp(&app);
    EXPECT_NO_THROW(second->Init());
    // The missing title id holds back the request, not the start: the SDK is started once, and an
    // error is logged in place of the request.
    EXPECT_EQ(sdk2->Count("start"), 1u);
    EXPECT_EQ(sdk2->Count("request"), 0u);
    EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Error, "No Title Id specified"));
}

// ---- the button

struct Button : OfferWall {
    // The base fixture is constructed first, so its world is already current when these objects
    // are created.
    platform::GameObject* root = platform::GameObject::Create("OfferWallButton");
    platform::GameObject* loading = platform::GameObject::Create("Loading", &root->transform());
    platform::GameObject* ready = platform::GameObject::Create("Ready", &root->transform());
    // The component belongs to root and goes with it; this pointer must not be used once root is
    // destroyed.
    qorvane::offerwall::OpenOfferWallButton* button = nullptr;
    std::shared_ptr<qorvane::core::IOfferWall> found;

    Button() {
        vantor::core::AppLookups::Hooks hooks;
        // Runs the action at once, as if the awaited state were already reached, so the button's
        // Start completes within the call.
        hooks.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        vantor::core::AppLookups::Install(hooks);
        // The lookup is shared by all buttons and captures this fixture, so the destructor has to
        // clear it. It reads found at each call, and found is null until a test sets it.
        qorvane::offerwall::OpenOfferWallButton::Lookup() = [this] { return found; };
        button = root->AddComponent<qorvane::offerwall::OpenOfferWallButton>();
        button->loadingState = platform::Ref<platform::GameObject>(loading);
        button->readyState = platform::Ref<platform::GameObject>(ready);
    }
    ~Button() override {
        qorvane::offerwall::OpenOfferWallButton::Lookup() = nullptr;
        vantor::core::AppLookups::Reset();
        // Safe to do here because the base fixture, and with it the current world, is destroyed
        // only after this body.
        platform::Object::DestroyImmediate(root);
    }
};

TEST_F(Button, WithoutAnOfferWallItsObjectIsDeactivated) {
    // found is still null, so the lookup gives no offer wall and the button switches off its whole
    // object.
    button->Start();
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(Button, ItShowsTheLoadingOrReadyLookAndOpensOnlyAHeldWall) {
    StartHolding();
    found = wall;
    // The wall was already held before the button started, so the ready look must come from the
    // present value and not only from a later change.
    button->Start();
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_FALSE(loading->activeSelf());

    // The click reaches the manager's Show, and the drop in availability swaps the two looks
    // within the same call.
    button->OnClick();
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"startAd 1"});
    EXPECT_FALSE(ready->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    // Nothing is held any more, so the second click must not start another wall.
    button->OnClick();
    EXPECT_EQ(sdk->Count("startAd"), 1u);

    // After the button is gone, availability changes reach nothing.
    platform::Object::DestroyImmediate(root);
    // The fixture's destructor destroys root, so it needs a live object again.
    root = platform::GameObject::Create("Other");
    // If the button were still subscribed, this change would reach a destroyed component and its
    // two state objects. The manager itself must still take the new wall.
    sdk->onAdAvailable.Raise(AdHandle{2, AdFormat::OfferWall});
    EXPECT_TRUE(wall->IsOfferAvailable().Value());
}

// ---- the embedded offer wall

TEST(SimulatedOfferWall, AnswersFollowTheScriptAfterOneUnscaledSecondAndTheKeysAreNeverPrinted) {
    adstest::ManualTimer timer;
    // Game time stands still for the whole test, so every answer below proves that the waits run
    // on unscaled time.
    timer.timeScale = 0;
    platform::sdk::SimulatedOfferWallSettings settings;
    // One entry is used per request made after the start. The text after "request_failed:" becomes
    // the description of the error.
    settings.answers = {"not_available", "request_failed:no fill", "available"};
    std::vector<std::string> log;
    platform::sdk::SimulatedOfferWall sim(settings, [&timer](float seconds, std::function<void()> action) {
        timer.WaitForUnscaled(seconds)->Done([action] { action(); });
    });
    sim.log = [&log](const std::string& line) { log.push_back(line); };
    std::vector<std::string> answers;
    sim.onAdAvailable.Subscribe([&](AdHandle ad) { answers.push_back("available " + std::to_string(ad.id)); });
    sim.onAdNotAvailable.Subscribe(
        [&](AdFormat f) { answers.push_back("not available " + std::string(platform::sdk::ToName(f))); });
    sim.onRequestFailed.Subscribe([&](platform::sdk::RequestError e) { answers.push_back("failed " + e.description); });
    sim.onAdStarted.Subscribe([&](AdHandle) { answers.push_back("started"); });
    sim.onAdFinished.Subscribe([&](platform::sdk::AdResult) { answers.push_back("finished"); });

    // Before the start, a request fails (later, not inside the call).
    sim.createOfferWallRequester()->request();
    // The answer must not arrive inside the request call, since a caller may not have finished its
    // own bookkeeping by then.
    EXPECT_TRUE(answers.empty());
    timer.Advance(0.05f);
    EXPECT_EQ(answers, std::vector<std::string>{"failed The offer wall was not started"});
    // This early failure used no scripted answer: the first request after the start still gets
    // "not_available".
    answers.clear();

    sim.setGdprConsent(false);
    sim.start(kAppId, "abc", kToken);
    for (int i = 0; i < 3; ++i) {
        auto requester = sim.createOfferWallRequester();
        requester->addParameter("pub0", "tessary").setCloseOnRedirect(false);
        requester->request();
        // At 0.95 s only the answers of earlier rounds are there, so the size is still i; the next
        // 0.05 s completes the second and adds this round's answer.
        timer.Advance(0.95f);
        EXPECT_EQ(answers.size(), static_cast<size_t>(i));
        timer.Advance(0.05f);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"not available OfferWall", "failed no fill", "available 1"}));
    ASSERT_EQ(sim.Starts().size(), 1u);
    EXPECT_EQ(sim.Starts()[0].userId, "abc");
    EXPECT_TRUE(sim.StartedWithToken(kToken));
    EXPECT_EQ(sim.GdprConsent(), std::optional<bool>(false));
    // The request made before the start is recorded too, so there are 1 + 3 entries and index 3 is
    // the last one of the loop.
    ASSERT_EQ(sim.Requests().size(), 4u);
    EXPECT_EQ(sim.Requests()[3].parameters.at("pub0"), "tessary");
    EXPECT_FALSE(sim.Requests()[3].closeOnRedirect);

    // Headless, a started wall finishes after its set time.
    answers.clear();
    // No presenter is set, so the simulation ends the wall by itself: "started" comes after a
    // short delay, "finished" once showSeconds have passed.
    sim.startAd(AdHandle{1, AdFormat::OfferWall});
    EXPECT_TRUE(answers.empty());
    timer.Advance(0.05f);
    EXPECT_EQ(answers, std::vector<std::string>{"started"});
    timer.Advance(settings.showSeconds);
    EXPECT_EQ(answers, (std::vector<std::string>{"started", "finished"}));
    for (const auto& line : log) {
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(kAppId), std::string::npos) << line;
    }
    // Without any line in the log, the search above would pass without having checked anything.
    EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace offerwalltest
