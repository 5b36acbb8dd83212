/*
 * Lists the fields of the offer-wall config for the type registry, with the simulated wall's
 * settings as a nested record.
 */
#include "services/offerwall/FyberConfig.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::offerwall {

void FyberConfig::Simulation::Describe(platform::json::RecordBuilder<Simulation>& record) {
    record.Field("answers", &Simulation::answers)
        .Field("answerDelay", &Simulation::answerDelay)
        .Field("showSeconds", &Simulation::showSeconds);
}

// The simulation appears here as one field; its own three fields come from the describer above.
void FyberConfig::Describe(platform::json::RecordBuilder<FyberConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("securityToken", &FyberConfig::securityToken)
        .Field("appId", &FyberConfig::appId)
        .Field("requestDelayOnFail", &FyberConfig::requestDelayOnFail)
        .Field("simulation", &FyberConfig::simulation);
}

}  // namespace qorvane::offerwall
