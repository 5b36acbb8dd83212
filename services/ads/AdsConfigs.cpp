#include "services/ads/AdsConfigs.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::ads {

void AdsMediatorConfig::Describe(platform::json::RecordBuilder<AdsMediatorConfig>& record) {
    record.Base<vantor::core::ModuleConfig>().Field("adManagers", &AdsMediatorConfig::adManagers);
}

void AdsWrapperConfig::InterstitialConfig::Describe(
    platform::json::RecordBuilder<AdsWrapperConfig::InterstitialConfig>& record) {
    record.Field("adFrequencyAfterRewardedAdRefused", &InterstitialConfig::adFrequencyAfterRewardedAdRefused)
        .Field("adFrequencyAfterRewardedAd", &InterstitialConfig::adFrequencyAfterRewardedAd);
}

void AdsWrapperConfig::Describe(platform::json::RecordBuilder<AdsWrapperConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("showBannerOnLoad", &AdsWrapperConfig::showBannerOnLoad)
        .Field("bannerShowDelay", &AdsWrapperConfig::bannerShowDelay)
        .Field("customCountries", &AdsWrapperConfig::customCountries)
        .Field("customInterstitialConfig", &AdsWrapperConfig::customInterstitialConfig)
        .Field("defaultInterstitialConfig", &AdsWrapperConfig::defaultInterstitialConfig);
}

}  // namespace qorvane::ads
