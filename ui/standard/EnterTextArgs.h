#pragma once
#include <string>
#include <string_view>

namespace vantor::utils::ui {

// What the text-entry window asks: a title key, the limits and the text shown at start.
struct EnterTextArgs {
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.EnterTextArgs";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    std::string titleKey;
    int characherLimit = 12;
    int minCharsAmount = 3;
    std::string originalText;
};

}  // namespace vantor::utils::ui
