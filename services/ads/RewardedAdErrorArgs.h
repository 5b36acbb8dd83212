#pragma once
// Why a rewarded ad failed to load or to show (passed by value to the ads module's error event).
#include <string>
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

struct RewardedAdErrorArgs {
    static constexpr std::string_view kTypeName = "Qorvane.Core.RewardedAdErrorArgs";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<RewardedAdErrorArgs>& record);

    std::string placementId;
    std::string errorType;
    std::string errorMessage;

    friend bool operator==(const RewardedAdErrorArgs&, const RewardedAdErrorArgs&) = default;
};

}  // namespace qorvane::core
