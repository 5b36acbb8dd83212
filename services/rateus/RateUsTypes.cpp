/*
 * Enters the rate-us types into the type registry so that they can be looked up and read from
 * data.
 */
#include "services/rateus/RateUsTypes.h"

#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordDescription.h"
#include "services/rateus/RateUsManager.h"
#include "services/rateus/RateUsWindow.h"

namespace qorvane::rateus {

void RegisterRateUsTypes(platform::reflect::TypeRegistry& registry) {
    // IRateUsManager is the first type described below, so its presence marks an earlier call and
    // repeated calls do nothing.
    if (registry.IsRegistered<IRateUsManager>()) return;
    using platform::json::DescribeRecord;
    DescribeRecord<IRateUsManager>(registry);
    DescribeRecord<RateUsSettings>(registry);
    DescribeRecord<RateUsManager::RateUsState>(registry);
    DescribeRecord<RateUsWindow>(registry);
    DescribeRecord<RateUsManager>(registry);
}

}  // namespace qorvane::rateus
