// The ads contract as features use it: results by number and name, placements, and the answers a
// feature gets when no ads module is there.
#include <gtest/gtest.h>

#include "FakeAds.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "services/ads/AdsAvailability.h"
#include "services/ads/AdsTypes.h"
#include "services/ads/RewardedShowResult.h"

namespace adstest {
namespace {

// Both forms of a result are pinned, since reordering the enum would change its numbers and
// renaming an entry would change its formatted text.
TEST(AdsContract, ResultsKeepTheirNumbersAndNames) {
    const std::vector<std::tuple<RewardedShowResult, int, std::string>> table = {
        {RewardedShowResult::Success, 0, "Success"},
        {RewardedShowResult::NotReady, 1, "NotReady"},
        {RewardedShowResult::Canceled, 2, "Canceled"},
        {RewardedShowResult::Error, 3, "Error"},
    };
    for (const auto& [result, number, name] : table) {
        EXPECT_EQ(static_cast<int>(result), number);
        EXPECT_EQ(platform::Format("{0}", result), name);
    }
    EXPECT_EQ(AdPlacements::Resolve(std::nullopt), "general_ad");
    EXPECT_EQ(AdPlacements::Resolve(std::string("skip_level")), "skip_level");
    EXPECT_EQ(AdPlacements::Resolve(std::string("")), "");  // only a missing placement is replaced

    RegisterAdsTypes();
    auto& registry = platform::reflect::TypeRegistry::Default();
    // An assertion that stops the test, because the next lines dereference what the registry
    // finds.
    ASSERT_NE(registry.Find<IAdsManager>(), nullptr);
    EXPECT_EQ(registry.Find<IAdsManager>()->FullName(), "Qorvane.Core.IAdsManager");
    EXPECT_EQ(registry.Find<IAdsWrapper>()->FullName(), "Qorvane.Core.IAdsWrapper");
}

// A null app and an app with no ready modules must give the same answers, so callers need no null
// check of their own. The two kinds of ad differ in how they say no: a rewarded ad resolves with
// false, an interstitial is rejected with a message.
TEST(AdsContract, WithoutAdsModulesAdsAreAbsent) {
    ModulesApp app;
    for (vantor::core::IApp* candidate : {static_cast<vantor::core::IApp*>(nullptr), static_cast<vantor::core::IApp*>(&app)}) {
        EXPECT_EQ(AdsAvailability::Manager(candidate), nullptr);
        EXPECT_EQ(AdsAvailability::Wrapper(candidate), nullptr);
        EXPECT_FALSE(AdsAvailability::IsRewardedReady(candidate));

        auto rewarded = AdsAvailability::ShowRewardedAd(candidate, std::string("loot_box"), true);
        ASSERT_EQ(rewarded->CurrentState(), vantor::core::PromiseState::Resolved);
        // Starts as true so that a callback that did not run would fail the check; the promise is
        // already settled, so Done runs the callback at once.
        bool watched = true;
        rewarded->Done([&](bool value) { watched = value; });
        EXPECT_FALSE(watched);

        auto interstitial = AdsAvailability::ShowInterstitial(candidate, std::nullopt);
        ASSERT_EQ(interstitial->CurrentState(), vantor::core::PromiseState::Rejected);
        std::string failure;
        interstitial->Catch([&](const std::exception_ptr& e) { failure = platform::MessageOf(e); });
        EXPECT_EQ(failure, "Ads are not available");
    }
}

// The same app is asked twice, first with the ads module alone and then with a wrapper added, to
// show which module answers each helper.
TEST(AdsContract, HelpersGoThroughTheReadyModules) {
    ModulesApp app;
    auto manager = std::make_shared<FakeAdsManager>();
    app.ready.push_back(manager);

    // Only the ads module: readiness is its own; nothing else answers for a wrapper.
    manager->rewardedReady = true;
    EXPECT_EQ(AdsAvailability::Manager(&app), manager);
    EXPECT_TRUE(AdsAvailability::IsRewardedReady(&app));
    manager->rewardedReady = false;
    EXPECT_FALSE(AdsAvailability::IsRewardedReady(&app));
    // A manager alone is not enough to show an interstitial: the call is rejected without reaching
    // it, as the empty call list at the end confirms.
    EXPECT_EQ(AdsAvailability::ShowInterstitial(&app, std::nullopt)->CurrentState(), vantor::core::PromiseState::Rejected);

    // With the wrapper, its rules decide; the call and its settling are the wrapper's.
    auto wrapper = std::make_shared<FakeAdsWrapper>();
    app.ready.push_back(wrapper);
    // The manager still says it is not ready here, so this answer can come only from the wrapper.
    EXPECT_TRUE(AdsAvailability::IsRewardedReady(&app));
    wrapper->watched = false;
    bool watched = true;
    AdsAvailability::ShowRewardedAd(&app, std::nullopt, true)->Done([&](bool value) { watched = value; });
    EXPECT_FALSE(watched);
    auto interstitial = AdsAvailability::ShowInterstitial(&app, std::nullopt);
    // The helper's promise stays pending until the wrapper's own is resolved below, so a caller
    // waits for the real end of the ad.
    EXPECT_EQ(interstitial->CurrentState(), vantor::core::PromiseState::Pending);
    wrapper->interstitials.back()->Resolve();
    EXPECT_EQ(interstitial->CurrentState(), vantor::core::PromiseState::Resolved);
    EXPECT_EQ(wrapper->calls, (std::vector<std::string>{"ShowRewardedAd general_ad +i", "ShowInterstitial general_ad"}));
    // Covers the whole test: neither the refused interstitial nor the calls made through the
    // wrapper touched the manager directly.
    EXPECT_TRUE(manager->calls.empty());
}

}  // namespace
}  // namespace adstest
