#pragma once
// The boot configuration, the singleton asset "Configs/BootConfig".
#include <cstdint>
#include <string_view>

#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class BootConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.BootConfig";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BootConfig>& record);
    // Found as a singleton asset in the folder "Configs": the address "Configs/BootConfig".
    static constexpr std::string_view kAddrSingletonFolder = "Configs";
    static constexpr std::string_view kAddress = "Configs/BootConfig";

    // Sent to the backend as the app version.
    int32_t buildNumber = 0;
};

}  // namespace vantor::core
