#pragma once
#include <string_view>

#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// Base of every module configuration asset; `enableDebugLog` switches a module's own logging.
class ModuleConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ModuleConfig";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ModuleConfig>& record);
    bool enableDebugLog = false;
};

}  // namespace vantor::core
