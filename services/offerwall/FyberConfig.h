#pragma once
// The offer-wall module's config. The security token (the SDK's signing secret) and the
// application id are settings of the config file; neither is ever logged. The simulated offer
// wall's settings are used when the module runs over the embedded SDK.
#include <string>
#include <string_view>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::offerwall {

class FyberConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.OfferWall.FyberConfig";
    static constexpr std::string_view kModuleName = "Qorvane.OfferWall";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FyberConfig>& record);

    std::string securityToken;
    std::string appId;
    // Scaled seconds before asking again after a "not available" answer.
    float requestDelayOnFail = 3;

    // The embedded offer wall (see platform/sdk/offerwall/SimulatedOfferWall.h).
    struct Simulation {
        static constexpr std::string_view kTypeName = "Qorvane.OfferWall.FyberConfig+Simulation";
        static constexpr std::string_view kModuleName = "Qorvane.OfferWall";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<Simulation>& record);
        std::vector<std::string> answers;
        float answerDelay = 1;
        float showSeconds = 3;
    };
    Simulation simulation;
};

}  // namespace qorvane::offerwall
