// The mediation network module over a recording SDK (pacing, reward against early close, load
// failures, banner, replaced shows, consent and debugger), and over the embedded simulated network.
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsStackSupport.h"
#include "FakeMediationSdk.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "services/ads/AppLovinMaxManager.h"

namespace adstest {
namespace {

using qorvane::ads::AppLovinMaxConfig;
using qorvane::ads::AppLovinMaxManager;
using vantor::core::PromiseState;

// The module's clock, consent and log are hooks into this fixture, so a test moves time with
// timer, flips consentGiven and reads the outcome in sdk->calls, log and events.
struct Max : ::testing::Test {
    ManualTimer timer;
    float realBase = 10;
    bool consentGiven = false;
    std::shared_ptr<FakeMediationSdk> sdk = std::make_shared<FakeMediationSdk>();
    std::shared_ptr<AppLovinMaxConfig> config = std::make_shared<AppLovinMaxConfig>();
    AppLovinMaxManager max;
    std::vector<std::string> log;
    std::vector<std::string> events;

    Max() {
        config->key = "secret-key-123";
        config->rewardedId = "rw";
        config->interstitialId = "in";
        config->bannerId = "bn";
        max.config = config;
        max.sdk = sdk;
        max.timer = &timer;
        // Real time follows the same unscaled clock that drives the waits, so one Advance moves
        // pacing and retries together. It starts at 10.0.
        max.realtime = [this] { return realBase + timer.unscaled; };
        max.hasUserConsent = [this] { return consentGiven; };
        max.logSink = [this](const std::string& line) { log.push_back(line); };
        max.OnRewardedShowStarted().Subscribe([this](std::string p) { events.push_back("ShowStarted " + p); });
        max.OnRewardedSuccessfully().Subscribe([this](std::string p) { events.push_back("Successfully " + p); });
        max.OnRewardedAdRequested().Subscribe([this] { events.push_back("Requested"); });
        max.OnRewardedAdLoadingFailed().Subscribe([this] { events.push_back("LoadingFailed"); });
        // Written as {placement,type,message}; a part the module leaves out shows as nothing
        // between the commas.
        max.OnRewardedError().Subscribe([this](RewardedAdErrorArgs e) {
            events.push_back("Error {" + e.placementId + "," + e.errorType + "," + e.errorMessage + "}");
        });
        max.OnInterstitialWatched().Subscribe([this] { events.push_back("InterstitialWatched"); });
    }
    // With false the SDK never reports that it is initialised. log and events are emptied but
    // sdk->calls is not, so later checks on calls must allow for what start-up did.
    void Start(bool initialised = true) {
        max.Init();
        if (initialised) sdk->onSdkInitialized.Raise();
        log.clear();
        events.clear();
    }
    // Only for shows that settle inside the call, because the callback writes to a local that is
    // gone after the return. An empty result means the show was still pending.
    std::optional<RewardedShowResult> Show(const std::string& placement) {
        std::optional<RewardedShowResult> result;
        max.ShowRewarded(placement)->Done([&](const RewardedShowResult& r) { result = r; });
        return result;
    }
};

TEST_F(Max, RewardedLoadsArePacedByRealTimeAndEqualIsEnough) {
    Start(false);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"setSdkKey", "initializeSdk"}));
    // With no ad ready the show settles at once as NotReady and asks for a load, at real time
    // 10.0.
    EXPECT_EQ(Show("skip_level"), std::optional<RewardedShowResult>(RewardedShowResult::NotReady));
    EXPECT_EQ(log, (std::vector<std::string>{"MAX SDK: trying to load rewarded ad.", "MAX SDK: Started loading rewarded ad."}));
    EXPECT_EQ(events, std::vector<std::string>{"Requested"});
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), 1u);

    // At real 11.0 one of the three seconds has passed, so two remain and the module plans its own
    // retry for 13.0. Multiples of 0.25 are exact in binary floating point, so the sums land on
    // 13.0 without rounding.
    timer.Advance(1, 0.25f);
    log.clear();
    max.TryLoadRewardedAd();
    EXPECT_EQ(log.back(), "MAX SDK: Asked to load rewarded too soon. Will try again in 2 seconds.");
    // Real 12.75, only 2.75 seconds after the load, so the retry must not have gone out yet.
    timer.Advance(1.75f, 0.25f);
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), 1u);
    timer.Advance(0.25f, 0.25f);  // real 13.0: three seconds after the load at 10.0
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), 2u);

    // The last load was at this very moment, so pacing would refuse as well. The log line shows
    // that readiness is checked before pacing.
    sdk->readyRewarded.insert("rw");
    log.clear();
    max.TryLoadRewardedAd();
    EXPECT_EQ(log, (std::vector<std::string>{"MAX SDK: trying to load rewarded ad.", "MAX SDK: ad already loaded. Ignoring..."}));
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), 2u);
}

TEST_F(Max, ARewardBeforeHiddenIsASuccessAndAnEarlyCloseIsCanceled) {
    Start();
    for (bool reward : {true, false}) {
        SCOPED_TRACE(reward);
        // Needed in each round, since the fake removes the unit when it is shown.
        sdk->readyRewarded.insert("rw");
        sdk->calls.clear();
        events.clear();
        log.clear();
        std::optional<RewardedShowResult> result;
        max.ShowRewarded("loot_box")->Done([&](const RewardedShowResult& r) { result = r; });
        EXPECT_EQ(events, std::vector<std::string>{"ShowStarted loot_box"});
        EXPECT_EQ(sdk->calls.front(), "showRewardedAd rw");
        // Starting the ad settles nothing; the promise waits for the SDK's callbacks.
        EXPECT_FALSE(result.has_value());
        // The reward has to come first: hidden ends the show, and whether a reward was seen before
        // it decides between Success and Canceled.
        if (reward) sdk->onRewardedReceivedReward.Raise("rw");
        sdk->onRewardedHidden.Raise("rw");
        EXPECT_NE(std::find(log.begin(), log.end(),
                            std::string("MAX SDK: Rewarded ad dismissed. Reward earned: ") + (reward ? "True" : "False")),
                  log.end());
        EXPECT_EQ(result, std::optional<RewardedShowResult>(reward ? RewardedShowResult::Success : RewardedShowResult::Canceled));
        // This event carries the ad unit "rw", whereas ShowStarted carries the placement
        // "loot_box".
        EXPECT_EQ(std::count(events.begin(), events.end(), "Successfully rw"), reward ? 1 : 0);
    }
    // A second hidden finds no show waiting, so it is only logged.
    log.clear();
    sdk->onRewardedHidden.Raise("rw");
    EXPECT_NE(std::find(log.begin(), log.end(), "MAX SDK: Trying to resolved already resolved reward!"), log.end());
}

TEST_F(Max, AShowIgnoresTheNextPauseBeforeTheSdkShowsAndRegainedFocusAsksForAnAd) {
    NetworksApp app;
    RecordingBoot boot;
    std::vector<std::string> journal;
    // The boot and the event subscription below write to this one list, which is what makes their
    // order comparable.
    boot.journal = &journal;
    app.boot = &boot;
    max.SetUp(&app);
    Start();
    max.OnRewardedShowStarted().Subscribe([&](std::string p) { journal.push_back("ShowStarted " + p); });
    sdk->readyRewarded.insert("rw");
    // Start-up calls are still in the list, so the show's first call sits at this index. The
    // assertion after the show keeps the access in range.
    const size_t before = sdk->calls.size();
    max.ShowRewarded("loot_box");
    ASSERT_GT(sdk->calls.size(), before);
    journal.push_back(sdk->calls[before]);
    EXPECT_EQ(journal, (std::vector<std::string>{"ShowStarted loot_box", "IgnoreNextPauseEvent", "showRewardedAd rw"}));

    // Focus regained: a rewarded ad is asked for (paced like any other request).
    sdk->onRewardedHidden.Raise("rw");
    // Four seconds exceed the three-second pacing, so a load asked for on hidden is out before the
    // count is taken. The second wait clears the pacing again, so regained focus can load at once.
    timer.Advance(4, 0.25f);
    const size_t loads = sdk->Count("loadRewardedAd rw");
    timer.Advance(4, 0.25f);
    boot.focused.Raise(true);
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), loads + 1);
    // Losing focus asks for nothing.
    boot.focused.Raise(false);
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), loads + 1);
    // Unloaded, the module no longer listens.
    max.Unload();
    // Pacing has run out again, so the unchanged count comes from the ended subscription and not
    // from a load held back.
    timer.Advance(4, 0.25f);
    boot.focused.Raise(true);
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), loads + 1);
}

TEST_F(Max, ALoadFailureReportsAndRetriesOnUnscaledTime) {
    Start();
    // Scaled waits stand still at zero, as in a paused game, so a retry that used them would never
    // come.
    timer.timeScale = 0;
    const size_t loadsBefore = sdk->Count("loadRewardedAd rw");
    sdk->onRewardedLoadFailed.Raise("rw", 204);
    EXPECT_EQ(log.front(), "MAX SDK: Rewarded ad loading failed: 204");
    // The code travels as the error's message with placement and type empty, and the error is
    // raised before the plain failure event.
    EXPECT_EQ(events, (std::vector<std::string>{"Error {,,204}", "LoadingFailed"}));
    // A quarter second past the pacing interval: exactly one retry, with no further request from
    // the test.
    timer.Advance(3.25f, 0.25f);
    EXPECT_EQ(sdk->Count("loadRewardedAd rw"), loadsBefore + 1);

    // A display failure settles the show with Error.
    sdk->readyRewarded.insert("rw");
    std::optional<RewardedShowResult> result;
    max.ShowRewarded("x")->Done([&](const RewardedShowResult& r) { result = r; });
    // An ad that never appeared counts as Error, not as Canceled, which stands for a player
    // closing early.
    sdk->onRewardedFailedToDisplay.Raise("rw", -23);
    EXPECT_EQ(result, std::optional<RewardedShowResult>(RewardedShowResult::Error));
}

TEST_F(Max, TheBannerFollowsRequestsAndAReloadDoesNotShowAHiddenOne) {
    Start();
    // The fixture leaves useBanner at its default, so initialising creates no banner.
    EXPECT_EQ(sdk->Count("createBanner bn"), 0u);
    EXPECT_FALSE(max.IsBannerEnabled());
    // The request is still kept as state and passed on to the SDK, although the banner is not
    // enabled.
    max.SetBannerShown(true);
    EXPECT_TRUE(max.BannerShown().Value());
    EXPECT_EQ(sdk->Count("showBanner bn"), 1u);

    // A second module with its own SDK, because useBanner has to be set before Init.
    AppLovinMaxManager withBanner;
    auto other = std::make_shared<FakeMediationSdk>();
    auto cfg = std::make_shared<AppLovinMaxConfig>();
    cfg->bannerId = "bn";
    cfg->useBanner = true;
    withBanner.config = cfg;
    withBanner.sdk = other;
    withBanner.timer = &timer;
    withBanner.hasUserConsent = [] { return false; };
    withBanner.Init();
    other->onSdkInitialized.Raise();
    EXPECT_EQ(other->Count("createBanner bn"), 1u);
    // The first load shows the banner without any SetBannerShown call.
    other->onBannerLoaded.Raise("bn");
    EXPECT_EQ(other->Count("showBanner bn"), 1u);
    withBanner.SetBannerShown(false);
    // A network may reload a banner by itself; after a hide request that must not bring it back,
    // so the count stays at 1.
    other->onBannerLoaded.Raise("bn");
    EXPECT_EQ(other->Count("showBanner bn"), 1u);
    EXPECT_FALSE(withBanner.BannerShown().Value());
}

TEST_F(Max, ReplacedShowsAreSettledAndInterstitialsFollowTheSdk) {
    Start();
    sdk->readyRewarded.insert("rw");
    std::optional<RewardedShowResult> first;
    max.ShowRewarded("a")->Done([&](const RewardedShowResult& r) { first = r; });
    // The first show used up the ad, so the second needs a new one to get as far as the SDK.
    sdk->readyRewarded.insert("rw");
    max.ShowRewarded("b");
    // The older promise is settled when the newer show takes its place; otherwise its caller would
    // wait forever.
    EXPECT_EQ(first, std::optional<RewardedShowResult>(RewardedShowResult::Error));

    std::string failure;
    // With nothing ready the promise is rejected within the call, and a Catch attached afterwards
    // still runs.
    max.ShowInterstitial("x")->Catch([&](const std::exception_ptr& e) { failure = platform::MessageOf(e); });
    EXPECT_EQ(failure, "Interstitial not loaded");

    sdk->readyInterstitials.insert("in");
    auto replaced = max.ShowInterstitial("x");
    sdk->readyInterstitials.insert("in");
    // Rejects the show before it, so only the newer promise is left for the SDK's callbacks.
    auto shown = max.ShowInterstitial("x");
    failure.clear();
    replaced->Catch([&](const std::exception_ptr& e) { failure = platform::MessageOf(e); });
    EXPECT_EQ(failure, "Interstitial replaced");
    // Hidden settles the current show, and the watched event follows from it.
    sdk->onInterstitialHidden.Raise("in");
    EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(events.back(), "InterstitialWatched");

    sdk->readyInterstitials.insert("in");
    auto failed = max.ShowInterstitial("x");
    sdk->onInterstitialFailedToDisplay.Raise("in", -1);
    EXPECT_EQ(failed->CurrentState(), PromiseState::Rejected);
}

TEST_F(Max, ConsentIsThePlayersAndTheDebuggerStaysClosedByDefault) {
    struct Case {
        bool accepted;
        bool debugger;
    };
    // The pairs vary one flag at a time: consent changes between the first two, the debugger
    // between the last two. This shows that consent alone does not open the debugger.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        AppLovinMaxManager m;
        auto s = std::make_shared<FakeMediationSdk>();
        auto cfg = std::make_shared<AppLovinMaxConfig>();
        cfg->showMediationDebugger = c.debugger;
        m.config = cfg;
        m.sdk = s;
        m.timer = &timer;
        m.hasUserConsent = [&] { return c.accepted; };
        m.Init();
        s->onSdkInitialized.Raise();
        EXPECT_EQ(s->consent, c.accepted);
        EXPECT_EQ(s->Count("showMediationDebugger"), c.debugger ? 1u : 0u);
    }
    EXPECT_FALSE(AppLovinMaxConfig().showMediationDebugger);
}

TEST_F(Max, ConsentGivenLaterReachesTheSdkWithTheNextLoadRequest) {
    Start();
    // The refusal is told once during start-up, which is the baseline for the counts below.
    EXPECT_EQ(sdk->Count("setHasUserConsent false"), 1u);
    consentGiven = true;
    // A load request checks consent first, so an answer given after start-up needs no call of its
    // own.
    max.TryLoadRewardedAd();
    EXPECT_EQ(sdk->Count("setHasUserConsent true"), 1u);
    max.LoadInterstitialAd();
    max.RefreshConsent();
    EXPECT_EQ(sdk->Count("setHasUserConsent true"), 1u);  // told once per change
    // Withdrawing counts as a change too: one "false" from start-up and one from here make 2.
    consentGiven = false;
    max.RefreshConsent();
    EXPECT_EQ(sdk->Count("setHasUserConsent false"), 2u);
}

TEST(SimulatedNetwork, CallbacksComeLaterInScriptOrderWithTheRewardBeforeHidden) {
    std::vector<std::pair<float, std::function<void()>>> queue;
    platform::sdk::SimulatedAdsSettings settings;
    // Scripts are used up in order: the first load fails with 204 and the second fills. Later
    // loads in this test run past the end of the fill script and still fill.
    settings.rewarded.fillScript = {"nofill:204", "fill"};
    settings.rewardedOutcomes = {"reward_then_close", "close_early", "fail_display:-23"};
    ManualTimer timer;
    // The simulation has no clock of its own; each delayed callback goes through this function, so
    // nothing happens until the timer advances.
    platform::sdk::SimulatedMediationSdk sim(settings, [&](float seconds, std::function<void()> action) {
        timer.WaitForUnscaled(seconds)->Done([action] { action(); });
    });
    std::vector<std::string> seen;
    sim.onRewardedLoaded.Subscribe([&](std::string u) { seen.push_back("loaded " + u); });
    sim.onRewardedLoadFailed.Subscribe([&](std::string u, int code) { seen.push_back("failed " + u + " " + std::to_string(code)); });
    sim.onRewardedDisplayed.Subscribe([&](std::string) { seen.push_back("displayed"); });
    sim.onRewardedReceivedReward.Subscribe([&](std::string) { seen.push_back("reward"); });
    sim.onRewardedHidden.Subscribe([&](std::string) { seen.push_back("hidden"); });
    sim.onRewardedFailedToDisplay.Subscribe([&](std::string, int code) { seen.push_back("display failed " + std::to_string(code)); });

    sim.loadRewardedAd("rw");
    EXPECT_TRUE(seen.empty());
    timer.Advance(1.5f);
    sim.loadRewardedAd("rw");
    timer.Advance(1.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed rw 204", "loaded rw"}));
    ASSERT_TRUE(sim.isRewardedAdReady("rw"));

    seen.clear();
    sim.showRewardedAd("rw");
    EXPECT_TRUE(seen.empty());  // nothing inside the call
    // The ad is used up as soon as the show is called, before any callback.
    EXPECT_FALSE(sim.isRewardedAdReady("rw"));
    // Long enough for the whole default display, from displayed to hidden.
    timer.Advance(5.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "reward", "hidden"}));

    // The second and third scripted outcomes. An early close brings no reward, and a display
    // failure brings neither displayed nor hidden.
    for (const auto& expected : {std::vector<std::string>{"displayed", "hidden"}, std::vector<std::string>{"display failed -23"}}) {
        sim.loadRewardedAd("rw");
        timer.Advance(1.5f);
        seen.clear();
        sim.showRewardedAd("rw");
        timer.Advance(5.1f);
        EXPECT_EQ(seen, expected);
    }
    seen.clear();
    sim.showRewardedAd("rw");  // nothing held
    timer.Advance(0.1f);
    // The code -1 sets this apart from the scripted -23: without an ad the show fails by itself,
    // no outcome needed.
    EXPECT_EQ(seen, std::vector<std::string>{"display failed -1"});

    std::string debuggerText;
    // Keeps only the last line, here the debugger's text, which must name the unit but never
    // contain the key.
    sim.log = [&](const std::string& line) { debuggerText = line; };
    sim.setSdkKey("secret-key-123");
    sim.showMediationDebugger();
    EXPECT_NE(debuggerText.find("rw"), std::string::npos);
    EXPECT_EQ(debuggerText.find("secret"), std::string::npos);
}

TEST(SimulatedNetwork, TheNetworkModuleWatchesARewardedAdOverTheEmbeddedNetworkAtTimeScaleZero) {
    ManualTimer timer;
    // Loading, display and callbacks must all run on unscaled time, or nothing below would ever
    // settle.
    timer.timeScale = 0;
    AppLovinMaxManager max;
    auto cfg = std::make_shared<AppLovinMaxConfig>();
    cfg->key = "secret-key-123";
    cfg->rewardedId = "rw";
    cfg->interstitialId = "in";
    cfg->simulation.displaySeconds = 2;
    // No sdk is assigned, so the module falls back to its embedded simulation, set up from
    // cfg->simulation.
    max.config = cfg;
    max.timer = &timer;
    max.realtime = [&] { return 10 + timer.unscaled; };
    max.hasUserConsent = [] { return false; };
    std::vector<std::string> log;
    max.logSink = [&](const std::string& line) { log.push_back(line); };
    max.Init();
    timer.Advance(2.5f);  // initialised after 0.5 s, loaded 1.5 s later
    ASSERT_TRUE(max.IsRewardedReady());
    std::optional<RewardedShowResult> result;
    max.ShowRewarded("loot_box")->Done([&](const RewardedShowResult& r) { result = r; });
    // One of the two display seconds has passed, so the show is still pending; at 2.2 it is over.
    timer.Advance(1);
    EXPECT_FALSE(result.has_value());
    timer.Advance(1.2f);
    EXPECT_EQ(result, std::optional<RewardedShowResult>(RewardedShowResult::Success));
    // The interstitial was loaded by the module itself, as the test never asks for one.
    ASSERT_TRUE(max.IsInterstitialReady());
    auto interstitial = max.ShowInterstitial("x");
    timer.Advance(2.2f);
    EXPECT_EQ(interstitial->CurrentState(), PromiseState::Resolved);
    // The key was handed to the module, so each line it logged is searched for it.
    for (const auto& line : log) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace adstest
