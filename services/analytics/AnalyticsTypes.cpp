/*
 * Registers the descriptions of the analytics types in one call, from the interface through the
 * providers to the hub.
 */
#include "services/analytics/AnalyticsTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/analytics/AnalyticsProviders.h"
#include "services/analytics/IAnalyticsManager.h"

namespace qorvane::core {

void RegisterAnalyticsTypes(platform::reflect::TypeRegistry& registry) {
    // The interface is registered first and stands for the whole set, so a second call does
    // nothing. A new type belongs after this check, beside the others.
    if (registry.IsRegistered<IAnalyticsManager>()) return;
    platform::json::DescribeRecord<IAnalyticsManager>(registry);
    using namespace qorvane::analytics;
    platform::json::DescribeRecord<AnalyticsProvider>(registry);
    platform::json::DescribeRecord<AppsflyerManager>(registry);
    platform::json::DescribeRecord<AppMetricaManager>(registry);
    // The nested config needs its own entry, being a separate type from its manager.
    platform::json::DescribeRecord<TenjinManager::TenjinConfig>(registry);
    platform::json::DescribeRecord<TenjinManager>(registry);
    platform::json::DescribeRecord<FacebookAnalytics>(registry);
    platform::json::DescribeRecord<AnalyticsHub>(registry);
}

}  // namespace qorvane::core
