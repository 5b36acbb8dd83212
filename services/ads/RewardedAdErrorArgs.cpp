/*
 * Lists the error's fields for the type registry.
 */
#include "services/ads/RewardedAdErrorArgs.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void RewardedAdErrorArgs::Describe(platform::json::RecordBuilder<RewardedAdErrorArgs>& record) {
    // Each string is the registered name, so changing one changes saved data even when the member
    // keeps its name.
    record.Field("placementId", &RewardedAdErrorArgs::placementId)
        .Field("errorType", &RewardedAdErrorArgs::errorType)
        .Field("errorMessage", &RewardedAdErrorArgs::errorMessage);
}

}  // namespace qorvane::core
