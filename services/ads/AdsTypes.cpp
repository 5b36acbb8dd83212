#include "services/ads/AdsTypes.h"

#include "kernel/IModule.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::core {

void RegisterAdsTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<IAdsManager>()) return;
    registry.Register<IAdsManager>().Interface<vantor::core::IModule>();
    registry.Register<IAdsWrapper>().Interface<vantor::core::IModule>();
    platform::json::RegisterRecord<RewardedAdErrorArgs>(registry)
        .Field("placementId", &RewardedAdErrorArgs::placementId)
        .Field("errorType", &RewardedAdErrorArgs::errorType)
        .Field("errorMessage", &RewardedAdErrorArgs::errorMessage);
}

}  // namespace qorvane::core
