// The ads wrapper's rules follow the title-data entry "AdsWrapperConfig" through the remote-config
// module, overwriting the wrapper's own config object.
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "services/ads/AdsWrapper.h"

namespace backendtest {
namespace {

using qorvane::ads::AdsWrapper;
using qorvane::ads::AdsWrapperConfig;

TEST(RemoteAdsRules, TheTitleDataEntryOverwritesTheWrappersConfigInPlaceAndKeepsWhatItLacks) {
    BackendFixture f;
    f.Server().SetTitleData(
        "T1", "AdsWrapperConfig",
        R"({"customCountries":["DE"],"defaultInterstitialConfig":{"adFrequencyAfterRewardedAd":4}})");
    f.StartLoggedIn();

    auto config = std::make_shared<AdsWrapperConfig>();
    config->showBannerOnLoad = false;
    config->bannerShowDelay = 7;
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused = 2;
    AdsWrapper wrapper;
    wrapper.config = config;
    wrapper.SetUp(&f.app);
    wrapper.Init();
    wrapper.OnAppInitialized();
    EXPECT_TRUE(config->customCountries.empty());  // the answer comes later
    f.timer->Advance(0.5);

    EXPECT_EQ(wrapper.config, config);
    EXPECT_EQ(config->customCountries, std::vector<std::string>{"DE"});
    EXPECT_EQ(config->defaultInterstitialConfig.adFrequencyAfterRewardedAd, 4);
    EXPECT_EQ(config->defaultInterstitialConfig.adFrequencyAfterRewardedAdRefused, 2);
    EXPECT_EQ(config->bannerShowDelay, 7);
}

}  // namespace
}  // namespace backendtest
