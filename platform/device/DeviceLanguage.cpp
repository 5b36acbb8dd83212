/*
 * Converts between DeviceLanguage values and their names through one table, used by index in one
 * direction and by linear search in the other.
 */
#include "platform/device/DeviceLanguage.h"

namespace platform::device {

namespace {

// The position in this table is the enum's numeric value, so the order must match the enum; a
// swapped pair would misname both languages.
constexpr std::string_view Names[DeviceLanguageCount] = {
    "Afrikaans", "Arabic",   "Basque",     "Belarusian", "Bulgarian",  "Catalan",   "Chinese",
    "Czech",     "Danish",   "Dutch",      "English",    "Estonian",   "Faroese",   "Finnish",
    "French",    "German",   "Greek",      "Hebrew",     "Hungarian",  "Icelandic", "Indonesian",
    "Italian",   "Japanese", "Korean",     "Latvian",    "Lithuanian", "Norwegian", "Polish",
    "Portuguese", "Romanian", "Russian",   "SerboCroatian", "Slovak",  "Slovenian", "Spanish",
    "Swedish",   "Thai",     "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

}  // namespace

std::string_view EnumName(DeviceLanguage language) {
    auto index = static_cast<int32_t>(language);
    // An out-of-range value gives an empty name instead of reading past the table.
    if (index < 0 || index >= DeviceLanguageCount) return {};
    return Names[index];
}

std::optional<DeviceLanguage> ParseDeviceLanguage(std::string_view name) {
    for (int32_t i = 0; i < DeviceLanguageCount; ++i)
        if (Names[i] == name) return static_cast<DeviceLanguage>(i);
    return std::nullopt;
}

}  // namespace platform::device
