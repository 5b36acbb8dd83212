#pragma once
// The mediation network module's config. The SDK key is a setting of the config file and is never
// logged. The simulated network's settings are used when the module runs over the embedded SDK.
#include <string>
#include <string_view>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::ads {

class AppLovinMaxConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AppLovinMaxConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AppLovinMaxConfig>& record);

    std::string key;
    bool useBanner = false;
    std::string rewardedId;
    std::string interstitialId;
    std::string bannerId;
    // Off unless the config asks for it: the debugger lists ad units to whoever plays.
    bool showMediationDebugger = false;
    // Seconds between two load requests of one ad kind; also the retry delay after failures.
    float minTimeBetweenLoadingAttempts = 3;

    // The embedded network (see platform/sdk/ads/SimulatedMediationSdk.h).
    struct Simulation {
        static constexpr std::string_view kTypeName = "Qorvane.Ads.AppLovinMaxConfig+Simulation";
        static constexpr std::string_view kModuleName = "Qorvane.Ads";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<Simulation>& record);
        float initDelay = 0.5f;
        double rewardedFill = 1;
        std::vector<std::string> rewardedFillScript;
        std::vector<std::string> rewardedOutcomes;
        double interstitialFill = 1;
        std::vector<std::string> interstitialFillScript;
        std::vector<std::string> interstitialOutcomes;
        float loadDelay = 1.5f;
        int loadFailCode = 204;
        float displaySeconds = 5;
        float bannerLoadDelay = 1;
        float bannerRefreshSeconds = 30;
        int seed = 1;
    };
    Simulation simulation;
};

}  // namespace qorvane::ads
