#pragma once
// The configs of the mediator and of the ads wrapper.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "kernel/modules/ModuleConfig.h"
#include "kernel/modules/ModuleLink.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::ads {

// The ad-network modules the mediator creates, one after another, in this order.
class AdsMediatorConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsMediatorConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AdsMediatorConfig>& record);

    std::vector<vantor::core::ModuleLink> adManagers;
};

// The wrapper's ad rules. The remote-config module overwrites it in place from the title-data
// entry "AdsWrapperConfig": members the entry lacks keep their values.
class AdsWrapperConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsWrapperConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AdsWrapperConfig>& record);
    // The key of the remote entry (the config's short type name).
    static constexpr std::string_view kRemoteKey = "AdsWrapperConfig";

    // A frequency of N: an interstitial on every N-th occasion; 0 or less switches it off.
    struct InterstitialConfig {
        static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsWrapperConfig+InterstitialConfig";
        static constexpr std::string_view kModuleName = "Qorvane.Ads";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<InterstitialConfig>& record);
        int adFrequencyAfterRewardedAdRefused = 1;
        int adFrequencyAfterRewardedAd = 1;
    };

    bool showBannerOnLoad = true;
    // Unscaled seconds after the app is initialised.
    float bannerShowDelay = 3;
    // Exact, case-sensitive country codes that use the custom frequencies.
    std::vector<std::string> customCountries;
    InterstitialConfig customInterstitialConfig;
    InterstitialConfig defaultInterstitialConfig;

    // Overwrites in place from a remote entry: only the members `patch` holds are assigned, the
    // two interstitial configs member by member; members of no field are ignored. A member whose
    // value has the wrong type keeps its value and is named in the answer (for a warning).
    std::vector<std::string> Patch(const nlohmann::json& patch);
};

}  // namespace qorvane::ads
