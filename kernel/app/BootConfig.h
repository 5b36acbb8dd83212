#pragma once
// The boot configuration, found as a singleton asset by its class name ("BootConfig").
#include <cstdint>
#include <string_view>

#include "platform/assets/DataAsset.h"

namespace vantor::core {

class BootConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.BootConfig";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // The address of the single asset.
    static constexpr std::string_view kAddress = "BootConfig";

    // Sent to the backend as the app version.
    int32_t buildNumber = 0;
};

}  // namespace vantor::core
