/*
 * Records IModule as the base interface of IAnalyticsManager for the type registry.
 */
#include "services/analytics/IAnalyticsManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IAnalyticsManager::Describe(platform::json::RecordBuilder<IAnalyticsManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
