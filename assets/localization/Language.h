#pragma once
// One language offered to the player: the language and the address of the picture shown beside it.
#include <string>
#include <string_view>

#include "platform/device/DeviceLanguage.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

struct Language {
    static constexpr std::string_view kTypeName = "Vantor.Core.Language";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Language>& record);
    platform::device::DeviceLanguage language = platform::device::DeviceLanguage::Afrikaans;
    std::string icon;
};

}  // namespace vantor::core
