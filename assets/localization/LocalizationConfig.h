#pragma once
// The localization module's configuration asset.
#include <string_view>
#include <vector>

#include "assets/localization/Language.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class LocalizationConfig : public ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationConfig";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LocalizationConfig>& record);
    // The language of last resort.
    platform::device::DeviceLanguage defaultLanguage = platform::device::DeviceLanguage::English;
    // The languages offered to the player, in display order.
    std::vector<Language> availableLanguages;
    // A first start picks English instead of the device's language.
    bool onlyEnglish = true;
};

}  // namespace vantor::core
