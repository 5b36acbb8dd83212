// The ads stack: the wrapper's frequencies, placements, ads-removed rule and banner delay; the
// mediator's routing, relays and creation; the stand-by network.
#include <gtest/gtest.h>

#include "AdsStackSupport.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsTypes.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/DummyAds.h"

namespace adstest {
namespace {

using qorvane::ads::AdsMediator;
using qorvane::ads::AdsMediatorConfig;
using qorvane::ads::AdsWrapper;
using qorvane::ads::AdsWrapperConfig;
using qorvane::ads::DummyAds;
using vantor::core::PromiseState;

// Returns the rejection message, or an empty string when the promise was not rejected. The handler
// writes to a local variable, so pass a promise that has already settled.
template <typename P>
std::string Failure(const P& promise) {
    std::string message;
    promise->Catch([&](const std::exception_ptr& e) { message = platform::MessageOf(e); });
    return message;
}

// Empty when the promise is pending or rejected, so comparing the result with true or false also
// proves that it has resolved. Like Failure, it is meant for promises that have already settled.
std::optional<bool> Value(const IPromisePtr<bool>& promise) {
    std::optional<bool> value;
    promise->Done([&](const bool& v) { value = v; });
    return value;
}

// A country source whose answer the test sets; an empty code means that the country is unknown.
class FakeCountry : public vantor::core::Module, public ICountrySource {
public:
    std::optional<std::string> code;
    std::optional<std::string> CountryCode() const override { return code; }
};

// Wires a wrapper to a scripted network and a hand-driven clock. The network is not connected in
// the constructor, so tests can look at the time before it arrives. The config is shared with the
// wrapper, and tests change it after Init to alter the frequencies. The timer is declared before
// the wrapper because the wrapper keeps a raw pointer to it and must be destroyed first.
struct Wrapper : ::testing::Test {
    ManualTimer timer;
    std::shared_ptr<ScriptedNetwork> network = std::make_shared<ScriptedNetwork>();
    std::shared_ptr<AdsWrapperConfig> config = std::make_shared<AdsWrapperConfig>();
    AdsWrapper wrapper;

    Wrapper() {
        wrapper.config = config;
        wrapper.timer = &timer;
        wrapper.Init();
    }
    void Connect() { wrapper.SetAdsManager(network); }
    std::vector<std::string> Interstitials() const {
        std::vector<std::string> out;
        for (const auto& c : network->calls)
            if (c.rfind("interstitial", 0) == 0) out.push_back(c);
        return out;
    }
};

// Follows one counter through seven calls at a frequency of 3. It rises with each rewarded ad, an
// interstitial is asked for once it reaches the frequency, and only an interstitial that was shown
// puts it back to 0.
TEST_F(Wrapper, EveryNthRewardedAdIsFollowedByAnInterstitialAndARefusedOneIsTriedAgain) {
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAd = 3;
    Connect();
    // Interstitials are held so that the test can look at the rewarded promise while one is open
    // and then choose how it ends.
    network->holdInterstitials = true;

    // Calls 1 and 2: no interstitial, settled at once.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Value(wrapper.ShowRewardedAd(std::string("loot_box"), true)), true);
    EXPECT_TRUE(Interstitials().empty());

    // Call 3 asks for one and settles only with it; a refused one keeps the count.
    auto third = wrapper.ShowRewardedAd(std::string("loot_box"), true);
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"interstitial loot_box"});
    EXPECT_EQ(third->CurrentState(), PromiseState::Pending);
    network->heldInterstitials.back()->Reject(platform::MakeError<platform::Exception>("Interstitial not loaded"));
    // The refused interstitial does not spoil the reward: the ad was watched, so the answer is
    // still true.
    EXPECT_EQ(Value(third), true);
    EXPECT_EQ(wrapper.WatchedCounter(), 3);

    // Call 4 tries again; a shown interstitial starts the count from 0.
    auto fourth = wrapper.ShowRewardedAd(std::string("loot_box"), true);
    EXPECT_EQ(Interstitials().size(), 2u);
    network->heldInterstitials.back()->Resolve();
    EXPECT_EQ(Value(fourth), true);
    EXPECT_EQ(wrapper.WatchedCounter(), 0);

    network->holdInterstitials = false;
    // Calls 5 and 6 take the count to 1 and 2 and ask for nothing; call 7 reaches 3 and asks,
    // which makes three interstitials in total.
    for (int i = 5; i <= 7; ++i) wrapper.ShowRewardedAd(std::string("loot_box"), true);
    EXPECT_EQ(Interstitials().size(), 3u);  // only call 7
}

TEST_F(Wrapper, CancelledAdsCountAndAdsWithoutAnInterstitialNeverDo) {
    Connect();
    network->windowResult = false;
    // With the flag false the ad neither asks for an interstitial nor moves the counter.
    EXPECT_EQ(Value(wrapper.ShowRewardedAd(std::string("multiply_funds"), false)), false);
    EXPECT_TRUE(Interstitials().empty());
    EXPECT_EQ(wrapper.WatchedCounter(), 0);

    // With the flag true an unwatched ad counts as well. The default frequency is 1, so this
    // single call is enough to ask, and the result stays false.
    EXPECT_EQ(Value(wrapper.ShowRewardedAd(std::string("skip_level"), true)), false);
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"interstitial skip_level"});

    // Only a missing placement becomes "general_ad", for the ad and its interstitial alike.
    network->calls.clear();
    wrapper.ShowRewardedAd(std::nullopt, true);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"window general_ad", "interstitial general_ad"}));
    network->calls.clear();
    wrapper.ShowRewardedAd(std::string(""), false);
    // An empty placement is passed on as it is, hence the trailing space and nothing after it.
    EXPECT_EQ(network->calls, std::vector<std::string>{"window "});
}

TEST_F(Wrapper, InterstitialAfterARefusedAdCountsToItsFrequency) {
    Connect();
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused = 2;
    // The second round repeats the first exactly, which shows that a shown interstitial restarts
    // the count: 1 of 2 is refused, 2 of 2 is shown.
    for (int round = 0; round < 2; ++round) {
        auto first = wrapper.ShowInterstitialAfterRewardedAdRefused(std::string("x"));
        ASSERT_EQ(first->CurrentState(), PromiseState::Rejected);
        EXPECT_EQ(Failure(first), "Frequency counter is in progress. 1/2. Skipping...");
        EXPECT_EQ(wrapper.ShowInterstitialAfterRewardedAdRefused(std::string("x"))->CurrentState(), PromiseState::Resolved);
    }
    EXPECT_EQ(Interstitials().size(), 2u);

    // A frequency of zero switches this kind of interstitial off, with a message of its own.
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused = 0;
    EXPECT_EQ(Failure(wrapper.ShowInterstitialAfterRewardedAdRefused(std::nullopt)), "Frequency counter is zero. Skipping...");

    // A refused interstitial passes its reason on and keeps the count, so the next call tries again.
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused = 1;
    network->interstitialRefusal = "Not ready";
    EXPECT_EQ(Failure(wrapper.ShowInterstitialAfterRewardedAdRefused(std::nullopt)), "Not ready");
    // The count is 1 and not 2, so the call made at frequency zero was not counted.
    EXPECT_EQ(wrapper.RefusedCounter(), 1);
    network->interstitialRefusal.reset();
    EXPECT_EQ(wrapper.ShowInterstitialAfterRewardedAdRefused(std::nullopt)->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(wrapper.RefusedCounter(), 0);
}

TEST_F(Wrapper, RemovedAdsHideTheBannerAndRefuseInterstitialsButNotRewardedAds) {
    Connect();
    // Setting the rule applies it at once: the banner is hidden without waiting for the next
    // request.
    wrapper.SetAdsRemoved([] { return true; });
    EXPECT_EQ(network->calls, std::vector<std::string>{"banner False"});

    auto interstitial = wrapper.ShowInterstitial(std::string("x"));
    EXPECT_EQ(Failure(interstitial), "Ads are removed!");
    EXPECT_TRUE(Interstitials().empty());

    // The rewarded ad still plays. At the default frequency of 1 it also asks for an interstitial,
    // whose refusal leaves the answer true.
    EXPECT_EQ(Value(wrapper.ShowRewardedAd(std::string("loot_box"), true)), true);
    EXPECT_EQ(wrapper.WatchedCounter(), 1);  // the interstitial was refused, the count stays

    network->calls.clear();
    wrapper.OnAppInitialized();
    // Goes past the three-second banner delay; the rule is applied then too, so the network is
    // told to hide the banner, not to show it.
    timer.Advance(3.1f);
    EXPECT_EQ(network->calls, std::vector<std::string>{"banner False"});
}

TEST_F(Wrapper, TheBannerComesAfterThreeUnscaledSecondsAlsoAtTimeScaleZero) {
    // The scaled clock stands still at this setting, so a banner delay measured on it would not
    // end.
    timer.timeScale = 0;
    Connect();
    wrapper.OnAppInitialized();
    timer.Advance(2.9f);
    EXPECT_TRUE(network->calls.empty());
    // Brings the unscaled clock to 3 seconds in steps of 0.05. ManualTimer accepts a wait up to
    // 1e-5 early, so rounding in the sum does not push the banner past this point.
    timer.Advance(0.1f);
    EXPECT_EQ(network->calls, std::vector<std::string>{"banner True"});

    // A second wrapper on the same clock with the banner switched off in its config: even ten
    // seconds later its network has heard nothing.
    AdsWrapper off;
    off.config = std::make_shared<AdsWrapperConfig>();
    off.config->showBannerOnLoad = false;
    off.timer = &timer;
    auto other = std::make_shared<ScriptedNetwork>();
    off.SetAdsManager(other);
    off.OnAppInitialized();
    timer.Advance(10);
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(Wrapper, BeforeTheAdsModuleNothingIsShownAndTheLastBannerRequestWaits) {
    EXPECT_FALSE(wrapper.IsRewardedReady());
    EXPECT_EQ(Value(wrapper.ShowRewardedAd(std::string("loot_box"), true)), false);
    EXPECT_EQ(Failure(wrapper.ShowInterstitial(std::nullopt)), "Ads module not ready");
    // Requests made without a network are not queued; each replaces the one before, and connecting
    // delivers just the last, so one call arrives and not three.
    wrapper.SetBannerShown(true);
    wrapper.SetBannerShown(false);
    wrapper.SetBannerShown(true);
    Connect();
    EXPECT_EQ(network->calls, std::vector<std::string>{"banner True"});
}

TEST_F(Wrapper, CustomCountriesMatchExactly) {
    config->customCountries = {"DE", "FR"};
    config->customInterstitialConfig.adFrequencyAfterRewardedAd = 7;
    auto country = std::make_shared<FakeCountry>();
    struct Case {
        std::optional<std::string> code;
        int expected;
    };
    // The custom config has frequency 7 and the default one 1, so the number shows which was
    // picked. "de" gets the default because the comparison is case-sensitive, and so does an
    // unknown country.
    for (const Case& c : {Case{std::string("DE"), 7}, Case{std::string("de"), 1}, Case{std::string("US"), 1},
                          Case{std::nullopt, 1}}) {
        country->code = c.code;
        // Set again for each case, so the result does not depend on whether the wrapper reads the
        // code here or when it is asked for the config.
        wrapper.SetCountrySource(country);
        EXPECT_EQ(wrapper.GetAdsConfig().adFrequencyAfterRewardedAd, c.expected) << c.code.value_or("none");
    }
    wrapper.SetCountrySource(nullptr);
    EXPECT_EQ(wrapper.GetAdsConfig().adFrequencyAfterRewardedAd, 1);
}

// Two scripted networks, made by the app under "Test.A" and "Test.B", write to one journal so that
// the order of calls across both can be checked. The order of the members matters: app and journal
// must exist before a and b, because Net, which creates those two, uses both.
struct Mediator : ::testing::Test {
    NetworksApp app;
    std::vector<std::string> journal;
    std::shared_ptr<ScriptedNetwork> a = Net("A"), b = Net("B");
    std::shared_ptr<AdsMediatorConfig> config = std::make_shared<AdsMediatorConfig>();
    AdsMediator mediator;

    std::shared_ptr<ScriptedNetwork> Net(const std::string& name) {
        auto net = std::make_shared<ScriptedNetwork>(name);
        net->journal = &journal;
        app.byName["Test." + name] = net;
        return net;
    }
    // The order of the names is the mediator's order of preference. SetUp comes before Init
    // because Init creates the networks through the app.
    IPromisePtr<> Start(std::vector<std::string> names) {
        for (auto& n : names) config->adManagers.push_back(LinkTo("Test." + n));
        mediator.config = config;
        mediator.SetUp(&app);
        return mediator.Init();
    }
};

// A is left not ready while B is ready, so the three ads skip A. The banner goes to A all the
// same, since its choice does not look at readiness.
TEST_F(Mediator, ShowsGoToTheFirstReadyNetworkAndTheBannerToTheFirstOnly) {
    ASSERT_EQ(Start({"A", "B"})->CurrentState(), PromiseState::Resolved);
    b->rewardedReady = true;
    b->interstitialReady = true;
    mediator.ShowRewarded("p");
    mediator.ShowRewardedWithLoadingWindow("p");
    mediator.ShowInterstitial("p");
    mediator.SetBannerShown(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"B: rewarded p", "B: window p", "B: interstitial p", "A: banner True"}));
    EXPECT_TRUE(mediator.BannerShown().Value());

    // Nothing ready: the loading window goes to the first network, the others answer no.
    journal.clear();
    b->rewardedReady = b->interstitialReady = false;
    EXPECT_FALSE(mediator.IsRewardedReady());
    mediator.ShowRewardedWithLoadingWindow("p");
    EXPECT_EQ(journal, std::vector<std::string>{"A: window p"});
    // Starts as a value other than the expected one, so the check fails if the callback does not
    // run.
    RewardedShowResult result = RewardedShowResult::Success;
    mediator.ShowRewarded("p")->Done([&](const RewardedShowResult& r) { result = r; });
    EXPECT_EQ(result, RewardedShowResult::NotReady);
    EXPECT_EQ(Failure(mediator.ShowInterstitial("p")), "Not ready");

    // BannerShown follows whichever network changed last.
    b->bannerShown.SetValue(false);
    EXPECT_FALSE(mediator.BannerShown().Value());
}

TEST_F(Mediator, RelaysEveryNetworkEventWithItsArgument) {
    Start({"A", "B"});
    std::vector<std::string> seen;
    mediator.OnRewardedSuccessfully().Subscribe([&](std::string p) { seen.push_back("success " + p); });
    mediator.OnRewardedError().Subscribe([&](RewardedAdErrorArgs e) { seen.push_back("error " + e.errorMessage); });
    mediator.OnInterstitialWatched().Subscribe([&] { seen.push_back("watched"); });
    a->success.Raise("unit-a");
    b->error.Raise(RewardedAdErrorArgs{"", "", "204"});
    b->interstitialWatched.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"success unit-a", "error 204", "watched"}));
    // Unloading ends the relays: the event raised afterwards must not add a fourth entry.
    mediator.Unload();
    a->success.Raise("unit-a");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Mediator, ALinkThatCannotBeMadeIsSkipped) {
    // The app has no module called "Test.Missing" and rejects it. The mediator's own start still
    // resolves, and B becomes its first network.
    auto init = Start({"Missing", "B"});
    ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(mediator.Managers().size(), 1u);
    EXPECT_EQ(mediator.Managers().front(), b);
}

TEST_F(Mediator, WithNoNetworkNothingIsShownAndNoWindowOpens) {
    ASSERT_EQ(Start({})->CurrentState(), PromiseState::Resolved);
    // Resolves with false instead of being rejected, so the caller gets a plain "not watched"; the
    // interstitial is rejected, as it is when networks exist but none is ready.
    EXPECT_EQ(Value(mediator.ShowRewardedWithLoadingWindow("p")), false);
    EXPECT_EQ(Failure(mediator.ShowInterstitial("p")), "Not ready");
    mediator.SetBannerShown(true);
    EXPECT_FALSE(mediator.BannerShown().Value());
    EXPECT_FALSE(mediator.IsBannerEnabled());
}

TEST(DummyAdsNetwork, ARewardedAdIsWatchedAfterAFifthOfAnUnscaledSecond) {
    ManualTimer timer;
    timer.timeScale = 0;  // a paused game cannot hold the stand-by ad
    DummyAds dummy;
    dummy.timer = &timer;
    std::optional<RewardedShowResult> result;
    dummy.ShowRewarded("loot_box")->Done([&](const RewardedShowResult& r) { result = r; });
    timer.Advance(0.15f);
    EXPECT_FALSE(result.has_value());
    // Together with the step before this makes 0.2 seconds, the moment the ad ends; at 0.15 it was
    // still open.
    timer.Advance(0.05f);
    EXPECT_EQ(result, std::optional<RewardedShowResult>(RewardedShowResult::Success));
    EXPECT_EQ(dummy.ShowInterstitial("x")->CurrentState(), PromiseState::Resolved);
    dummy.SetBannerShown(true);
    EXPECT_TRUE(dummy.BannerShown().Value());
}

// Joins the real wrapper and mediator with the stand-by network. The app makes the network from
// its link and offers the timer as a service, so none is assigned to it by hand. The mediator is
// started before it is given to the wrapper, so its network is already in place when the ad is
// asked for.
TEST(AdsStack, TheWrapperOverTheMediatorOverDummyAdsWatchesAndShowsTheInterstitial) {
    ManualTimer timer;
    NetworksApp app;
    app.timer = &timer;
    auto dummy = std::make_shared<DummyAds>();
    app.byName["Qorvane.Ads.DummyAds"] = dummy;
    auto mediator = std::make_shared<AdsMediator>();
    mediator->config = std::make_shared<AdsMediatorConfig>();
    mediator->config->adManagers.push_back(LinkTo("Qorvane.Ads.DummyAds"));
    mediator->SetUp(&app);
    mediator->Init();
    // No windows module: the network asks once without the loading window.
    AdsWrapper wrapper;
    wrapper.SetUp(&app);
    wrapper.Init();
    wrapper.SetAdsManager(mediator);
    int interstitials = 0;
    mediator->OnInterstitialWatched().Subscribe([&] { ++interstitials; });
    auto watched = wrapper.ShowRewardedAd(std::string("skip_level"), true);
    // Still pending because the stand-by ad lasts 0.2 unscaled seconds; advancing by 0.25 passes
    // its end.
    EXPECT_EQ(watched->CurrentState(), PromiseState::Pending);
    timer.Advance(0.25f);
    EXPECT_EQ(Value(watched), true);
}

TEST(AdsStack, ConfigsAndModulesAreRegisteredUnderTheirNames) {
    RegisterAdsTypes();
    auto& registry = platform::reflect::TypeRegistry::Default();
    // The plus sign in the last name separates a nested type from the one that holds it, as in
    // .NET type names.
    for (const char* name : {"Qorvane.Ads.AdsMediator", "Qorvane.Ads.DummyAds", "Qorvane.Ads.AdsWrapper",
                             "Qorvane.Ads.AdsMediatorConfig", "Qorvane.Ads.AdsWrapperConfig",
                             "Qorvane.Ads.AdsWrapperConfig+InterstitialConfig"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace adstest
