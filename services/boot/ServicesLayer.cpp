/*
 * Fills the type registry for the services layer by handing the same registry to each service's
 * own registration function in turn. The calls run in a fixed order, with the backend's types
 * entered before those of the backend's windows.
 */
#include "services/boot/ServicesLayer.h"

#include "services/ads/AdsTypes.h"
#include "services/analytics/AnalyticsTypes.h"
#include "services/notifications/NotificationsTypes.h"
#include "services/offerwall/OfferWallTypes.h"
#include "services/rateus/RateUsTypes.h"
#include "services/backend/BackendTypes.h"
#include "services/backend/ui/BackendUiTypes.h"

namespace qorvane::core {

void RegisterServicesLayer(platform::reflect::TypeRegistry& registry) {
    RegisterAdsTypes(registry);
    notifications::RegisterNotificationsTypes(registry);
    rateus::RegisterRateUsTypes(registry);
    qorvane::playfab::RegisterBackendTypes(registry);
    RegisterOfferWallTypes(registry);
    RegisterAnalyticsTypes(registry);
    qorvane::utils::ui::RegisterBackendUiTypes(registry);
}

}  // namespace qorvane::core
