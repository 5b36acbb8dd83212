#include "services/ads/AdsTypes.h"

#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/ads/AdsConfigs.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsPeers.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/AppLovinMaxConfig.h"
#include "services/ads/AppLovinMaxManager.h"
#include "services/ads/DummyAds.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"
#include "services/ads/SimulatedAdWindows.h"

namespace qorvane::core {

void RegisterAdsTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<IAdsManager>()) return;
    registry.Register<IAdsManager>().Interface<vantor::core::IModule>();
    registry.Register<IAdsWrapper>().Interface<vantor::core::IModule>();
    registry.Register<ICountrySource>().Interface<vantor::core::IModule>();
    platform::json::RegisterRecord<RewardedAdErrorArgs>(registry)
        .Field("placementId", &RewardedAdErrorArgs::placementId)
        .Field("errorType", &RewardedAdErrorArgs::errorType)
        .Field("errorMessage", &RewardedAdErrorArgs::errorMessage);

    // The modules and their configs, for the manifests.
    using ads::AdsMediatorConfig;
    using ads::AdsWrapperConfig;
    using vantor::core::ModuleConfigLink;
    using vantor::core::ModuleMarks;
    platform::json::RegisterRecord<AdsMediatorConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("adManagers", &AdsMediatorConfig::adManagers);
    platform::json::RegisterRecord<AdsWrapperConfig::InterstitialConfig>(registry)
        .Field("adFrequencyAfterRewardedAdRefused", &AdsWrapperConfig::InterstitialConfig::adFrequencyAfterRewardedAdRefused)
        .Field("adFrequencyAfterRewardedAd", &AdsWrapperConfig::InterstitialConfig::adFrequencyAfterRewardedAd);
    platform::json::RegisterRecord<AdsWrapperConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("showBannerOnLoad", &AdsWrapperConfig::showBannerOnLoad)
        .Field("bannerShowDelay", &AdsWrapperConfig::bannerShowDelay)
        .Field("customCountries", &AdsWrapperConfig::customCountries)
        .Field("customInterstitialConfig", &AdsWrapperConfig::customInterstitialConfig)
        .Field("defaultInterstitialConfig", &AdsWrapperConfig::defaultInterstitialConfig);

    using ads::AppLovinMaxConfig;
    using Simulation = AppLovinMaxConfig::Simulation;
    platform::json::RegisterRecord<Simulation>(registry)
        .Field("initDelay", &Simulation::initDelay)
        .Field("rewardedFill", &Simulation::rewardedFill)
        .Field("rewardedFillScript", &Simulation::rewardedFillScript)
        .Field("rewardedOutcomes", &Simulation::rewardedOutcomes)
        .Field("interstitialFill", &Simulation::interstitialFill)
        .Field("interstitialFillScript", &Simulation::interstitialFillScript)
        .Field("interstitialOutcomes", &Simulation::interstitialOutcomes)
        .Field("loadDelay", &Simulation::loadDelay)
        .Field("loadFailCode", &Simulation::loadFailCode)
        .Field("displaySeconds", &Simulation::displaySeconds)
        .Field("bannerLoadDelay", &Simulation::bannerLoadDelay)
        .Field("bannerRefreshSeconds", &Simulation::bannerRefreshSeconds)
        .Field("seed", &Simulation::seed);
    platform::json::RegisterRecord<AppLovinMaxConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("key", &AppLovinMaxConfig::key)
        .Field("useBanner", &AppLovinMaxConfig::useBanner)
        .Field("rewardedId", &AppLovinMaxConfig::rewardedId)
        .Field("interstitialId", &AppLovinMaxConfig::interstitialId)
        .Field("bannerId", &AppLovinMaxConfig::bannerId)
        .Field("showMediationDebugger", &AppLovinMaxConfig::showMediationDebugger)
        .Field("minTimeBetweenLoadingAttempts", &AppLovinMaxConfig::minTimeBetweenLoadingAttempts)
        .Field("simulation", &AppLovinMaxConfig::simulation);
    registry.Register<ads::AppLovinMaxManager>()
        .Base<vantor::core::Module>()
        .Interface<IAdsManager>()
        .Mark(ModuleMarks::Configurable, std::string(AppLovinMaxConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<ads::AppLovinMaxManager>(link); });
    platform::json::DescribeRecord<ads::SimulatedAdWindow>(registry);
    platform::json::DescribeRecord<ads::SimulatedBannerWindow>(registry);
    registry.Register<ads::DummyAds>().Base<vantor::core::Module>().Interface<IAdsManager>();
    registry.Register<ads::AdsMediator>()
        .Base<vantor::core::Module>()
        .Interface<IAdsManager>()
        .Mark(ModuleMarks::Configurable, std::string(AdsMediatorConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<ads::AdsMediator>(link); });
    registry.Register<ads::AdsWrapper>()
        .Base<vantor::core::Module>()
        .Interface<IAdsWrapper>()
        .Mark(vantor::core::DependsOnModules::Key, vantor::core::DependsOnModules::Of<IAdsManager>())
        .Mark(ModuleMarks::Configurable, std::string(AdsWrapperConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<ads::AdsWrapper>(link); });
}

}  // namespace qorvane::core
