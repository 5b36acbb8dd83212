#include "services/boot/ServicesLayer.h"

#include "services/ads/AdsTypes.h"
#include "services/backend/BackendTypes.h"

namespace qorvane::core {

void RegisterServicesLayer(platform::reflect::TypeRegistry& registry) {
    RegisterAdsTypes(registry);
    qorvane::playfab::RegisterBackendTypes(registry);
}

}  // namespace qorvane::core
