/*
 * Pairs each saved field name of the network config, and of its nested simulation settings, with
 * the member it stands for.
 */
#include "services/ads/AppLovinMaxConfig.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::ads {

// The strings are the names used in saved data and are separate from the C++ identifiers. Renaming
// a member leaves existing configs readable, while changing a string breaks the match with them.
void AppLovinMaxConfig::Simulation::Describe(platform::json::RecordBuilder<AppLovinMaxConfig::Simulation>& record) {
    record.Field("initDelay", &Simulation::initDelay)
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
}

// Adds this class's fields to those of the ModuleConfig base. The simulation field is a record in
// its own right, laid out by Simulation::Describe, and RegisterAdsTypes registers both. A member
// added to the class needs a Field entry here before it can be saved.
void AppLovinMaxConfig::Describe(platform::json::RecordBuilder<AppLovinMaxConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("key", &AppLovinMaxConfig::key)
        .Field("useBanner", &AppLovinMaxConfig::useBanner)
        .Field("rewardedId", &AppLovinMaxConfig::rewardedId)
        .Field("interstitialId", &AppLovinMaxConfig::interstitialId)
        .Field("bannerId", &AppLovinMaxConfig::bannerId)
        .Field("showMediationDebugger", &AppLovinMaxConfig::showMediationDebugger)
        .Field("minTimeBetweenLoadingAttempts", &AppLovinMaxConfig::minTimeBetweenLoadingAttempts)
        .Field("simulation", &AppLovinMaxConfig::simulation);
}

}  // namespace qorvane::ads
