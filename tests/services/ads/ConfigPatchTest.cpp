// The wrapper's config overwritten in place from a remote entry: present members only, the
// interstitial configs member by member, unknown members ignored, wrong kinds kept and named.
#include <gtest/gtest.h>

#include "services/ads/AdsConfigs.h"

namespace {

using qorvane::ads::AdsWrapperConfig;

// An entry member overwrites its field and a missing one leaves it alone; the returned list names
// what was refused. A member the config doesn't know is passed over without being named, so
// skipped stays empty despite unknownMember.
TEST(AdsWrapperConfigPatch, OnlyWhatTheEntryHoldsChanges) {
    AdsWrapperConfig config;
    config.customCountries = {"DE"};
    // The first number goes to adFrequencyAfterRewardedAdRefused, the second to
    // adFrequencyAfterRewardedAd. The entry holds just the second, so {4, 5} has to end as 4 and
    // 9.
    config.customInterstitialConfig = {4, 5};
    config.defaultInterstitialConfig = {2, 3};
    const auto skipped = config.Patch(nlohmann::json::parse(R"({
        "customCountries": ["US", "GB"],
        "customInterstitialConfig": {"adFrequencyAfterRewardedAd": 9},
        "bannerShowDelay": 1.5,
        "unknownMember": 7
    })"));
    EXPECT_TRUE(skipped.empty());
    // An array replaces the whole list instead of adding to it, so "DE" is gone.
    EXPECT_EQ(config.customCountries, (std::vector<std::string>{"US", "GB"}));
    EXPECT_EQ(config.customInterstitialConfig.adFrequencyAfterRewardedAdRefused, 4);  // kept
    EXPECT_EQ(config.customInterstitialConfig.adFrequencyAfterRewardedAd, 9);
    EXPECT_EQ(config.defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused, 2);
    EXPECT_EQ(config.defaultInterstitialConfig.adFrequencyAfterRewardedAd, 3);
    EXPECT_FLOAT_EQ(config.bannerShowDelay, 1.5f);
    EXPECT_TRUE(config.showBannerOnLoad);
}

TEST(AdsWrapperConfigPatch, AValueOfTheWrongKindKeepsTheFieldAndIsNamed) {
    struct Case {
        const char* entry;
        std::vector<std::string> skipped;
    };
    // One bad element refuses the whole list, so "US" is not taken either. Numbers are not bent to
    // fit: 1.5 is not cut to 1, and 99999999999 is beyond a 32-bit int (at most 2147483647). A
    // member inside an interstitial config is named by its dotted path.
    const Case cases[] = {
        {R"({"showBannerOnLoad": "yes"})", {"showBannerOnLoad"}},
        {R"({"customCountries": ["US", 3]})", {"customCountries"}},
        {R"({"defaultInterstitialConfig": 2})", {"defaultInterstitialConfig"}},
        {R"({"defaultInterstitialConfig": {"adFrequencyAfterRewardedAd": 1.5}})",
         {"defaultInterstitialConfig.adFrequencyAfterRewardedAd"}},
        {R"({"customInterstitialConfig": {"adFrequencyAfterRewardedAdRefused": 99999999999}})",
         {"customInterstitialConfig.adFrequencyAfterRewardedAdRefused"}},
        {R"([1, 2])", {"(the entry is no object)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        AdsWrapperConfig config;
        // Comparing with an unpatched config keeps the test valid when the defaults change.
        const AdsWrapperConfig before;  // what a fresh config holds
        EXPECT_EQ(config.Patch(nlohmann::json::parse(c.entry)), c.skipped);
        EXPECT_EQ(config.showBannerOnLoad, before.showBannerOnLoad);
        EXPECT_EQ(config.customCountries, before.customCountries);
        EXPECT_EQ(config.defaultInterstitialConfig.adFrequencyAfterRewardedAd,
                  before.defaultInterstitialConfig.adFrequencyAfterRewardedAd);
        EXPECT_EQ(config.customInterstitialConfig.adFrequencyAfterRewardedAdRefused,
                  before.customInterstitialConfig.adFrequencyAfterRewardedAdRefused);
    }
}

}  // namespace
