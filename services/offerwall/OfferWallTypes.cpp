#include "services/offerwall/OfferWallTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/offerwall/IOfferWall.h"

namespace qorvane::core {

void RegisterOfferWallTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<IOfferWall>()) return;
    platform::json::DescribeRecord<IOfferWall>(registry);
}

}  // namespace qorvane::core
