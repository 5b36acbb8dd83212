/*
 * Describes the ads interfaces, records, configs and modules to one type registry in a single call
 * that can be repeated without registering them twice.
 */
#include "services/ads/AdsTypes.h"

#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/ModuleConfigLink.h"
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
#include "services/ads/RewardedAdErrorArgs.h"
#include "services/ads/SimulatedAdWindows.h"

namespace qorvane::core {

void RegisterAdsTypes(platform::reflect::TypeRegistry& registry) {
    // IAdsManager stands for the whole set: it is the first type described below, so finding it
    // means an earlier call has run. A registry that got it in another way would receive none of
    // the other types from here.
    if (registry.IsRegistered<IAdsManager>()) return;
    platform::json::DescribeRecord<IAdsManager>(registry);
    platform::json::DescribeRecord<IAdsWrapper>(registry);
    platform::json::DescribeRecord<ICountrySource>(registry);
    platform::json::DescribeRecord<RewardedAdErrorArgs>(registry);

    // The modules and their configs, for the manifests.
    using ads::AdsMediatorConfig;
    using ads::AdsWrapperConfig;
    using vantor::core::ModuleConfigLink;
    platform::json::DescribeRecord<AdsMediatorConfig>(registry);
    // The nested record goes in ahead of AdsWrapperConfig, which holds two members of this type.
    // Simulation and AppLovinMaxConfig follow the same order.
    platform::json::DescribeRecord<AdsWrapperConfig::InterstitialConfig>(registry);
    platform::json::DescribeRecord<AdsWrapperConfig>(registry);

    using ads::AppLovinMaxConfig;
    using Simulation = AppLovinMaxConfig::Simulation;
    platform::json::DescribeRecord<Simulation>(registry);
    platform::json::DescribeRecord<AppLovinMaxConfig>(registry);
    platform::json::DescribeRecord<ads::AppLovinMaxManager>(registry);
    platform::json::DescribeRecord<ads::SimulatedAdWindow>(registry);
    platform::json::DescribeRecord<ads::SimulatedBannerWindow>(registry);
    platform::json::DescribeRecord<ads::DummyAds>(registry);
    // Nothing in this function discovers types, so a new ads module needs a line of its own here,
    // as does its config.
    platform::json::DescribeRecord<ads::AdsMediator>(registry);
    platform::json::DescribeRecord<ads::AdsWrapper>(registry);
}

}  // namespace qorvane::core
