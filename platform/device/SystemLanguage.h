#pragma once
// The system language, read from the locale the way gettext picks a message language: the first
// non-empty of LANGUAGE (a colon-separated list; its first non-empty entry), LC_ALL, LC_MESSAGES and
// LANG decides. A locale name "ll[_CC][.codeset][@modifier]" (or "ll-CC") maps by its language code;
// Chinese by its region or script: zh_CN, zh_SG and Hans are ChineseSimplified, zh_TW, zh_HK, zh_MO
// and Hant ChineseTraditional, zh alone Chinese. "C", "POSIX", an unset locale and unknown codes
// give Unknown.
#include <optional>
#include <string_view>

#include "platform/device/DeviceLanguage.h"
#include "platform/device/Environment.h"

namespace platform::device {

class SystemLanguage {
public:
    // The language of the process's locale, unless an override is set.
    static DeviceLanguage Current();
    // Fixes the answer of Current() (tests, a --language option); nothing (nullopt) restores the locale rule.
    static void SetOverride(std::optional<DeviceLanguage> language);

    static DeviceLanguage FromEnvironment(const EnvironmentLookup& environment);
    static DeviceLanguage FromLocaleName(std::string_view locale);
};

}  // namespace platform::device
