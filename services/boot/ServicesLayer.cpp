#include "services/boot/ServicesLayer.h"

#include "services/ads/AdsTypes.h"

namespace qorvane::core {

void RegisterServicesLayer(platform::reflect::TypeRegistry& registry) { RegisterAdsTypes(registry); }

}  // namespace qorvane::core
