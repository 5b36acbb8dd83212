/*
 * Turns locale settings into a DeviceLanguage. Current() returns the override if there is one,
 * else FromEnvironment() picks a single locale name and passes it to FromLocaleName(). That splits
 * the name into a language code and the rest, then searches the code table, except for Chinese,
 * where the rest decides.
 */
#include "platform/device/SystemLanguage.h"

#include <string>
#include <utility>

namespace platform::device {

namespace {

std::optional<DeviceLanguage>& Override() {
    static std::optional<DeviceLanguage> language;
    return language;
}

// Changes ASCII letters only, so the result does not depend on the process's C locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Several codes may share one language, such as "he" and "iw". "zh" is absent because
// FromLocaleName() handles it before searching here.
constexpr std::pair<std::string_view, DeviceLanguage> Codes[] = {
    {"af", DeviceLanguage::Afrikaans},  {"ar", DeviceLanguage::Arabic},      {"eu", DeviceLanguage::Basque},
    {"be", DeviceLanguage::Belarusian}, {"bg", DeviceLanguage::Bulgarian},   {"ca", DeviceLanguage::Catalan},
    {"cs", DeviceLanguage::Czech},      {"da", DeviceLanguage::Danish},      {"nl", DeviceLanguage::Dutch},
    {"en", DeviceLanguage::English},    {"et", DeviceLanguage::Estonian},    {"fo", DeviceLanguage::Faroese},
    {"fi", DeviceLanguage::Finnish},    {"fr", DeviceLanguage::French},      {"de", DeviceLanguage::German},
    {"el", DeviceLanguage::Greek},      {"he", DeviceLanguage::Hebrew},      {"iw", DeviceLanguage::Hebrew},
    {"hu", DeviceLanguage::Hungarian},  {"is", DeviceLanguage::Icelandic},   {"id", DeviceLanguage::Indonesian},
    {"in", DeviceLanguage::Indonesian}, {"it", DeviceLanguage::Italian},     {"ja", DeviceLanguage::Japanese},
    {"ko", DeviceLanguage::Korean},     {"lv", DeviceLanguage::Latvian},     {"lt", DeviceLanguage::Lithuanian},
    {"no", DeviceLanguage::Norwegian},  {"nb", DeviceLanguage::Norwegian},   {"nn", DeviceLanguage::Norwegian},
    {"pl", DeviceLanguage::Polish},     {"pt", DeviceLanguage::Portuguese},  {"ro", DeviceLanguage::Romanian},
    {"ru", DeviceLanguage::Russian},    {"sh", DeviceLanguage::SerboCroatian}, {"sr", DeviceLanguage::SerboCroatian},
    {"hr", DeviceLanguage::SerboCroatian}, {"bs", DeviceLanguage::SerboCroatian}, {"sk", DeviceLanguage::Slovak},
    {"sl", DeviceLanguage::Slovenian},  {"es", DeviceLanguage::Spanish},     {"sv", DeviceLanguage::Swedish},
    {"th", DeviceLanguage::Thai},       {"tr", DeviceLanguage::Turkish},     {"uk", DeviceLanguage::Ukrainian},
    {"vi", DeviceLanguage::Vietnamese},
};

// Looks for whole subtags, since a plain substring search could match inside a longer part. For
// "-hant-tw", "hant" starts at 1 after a dash and ends before another, so it matches.
DeviceLanguage Chinese(const std::string& rest) {
    // rest: the lower-cased parts after the language code, e.g. "_cn", "-hant-tw", "_tw".
    auto has = [&](std::string_view part) {
        // A hit without proper bounds does not end the search; it resumes one character further
        // on.
        for (size_t at = rest.find(part); at != std::string::npos; at = rest.find(part, at + 1)) {
            size_t end = at + part.size();
            bool boundedLeft = at > 0 && (rest[at - 1] == '_' || rest[at - 1] == '-');
            bool boundedRight = end == rest.size() || rest[end] == '_' || rest[end] == '-';
            if (boundedLeft && boundedRight) return true;
        }
        return false;
    };
    // Script is tested before region, so an explicit script wins: "zh-Hans-HK" gives
    // ChineseSimplified although "hk" alone would give ChineseTraditional.
    if (has("hant")) return DeviceLanguage::ChineseTraditional;
    if (has("hans")) return DeviceLanguage::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return DeviceLanguage::ChineseTraditional;
    if (has("cn") || has("sg")) return DeviceLanguage::ChineseSimplified;
    return DeviceLanguage::Chinese;
}

}  // namespace

DeviceLanguage SystemLanguage::FromLocaleName(std::string_view locale) {
    // Drop the codeset and modifier: "de_DE.UTF-8@euro" -> "de_DE".
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    // A name that starts with "." or "@" is empty by now and is Unknown too.
    if (name.empty() || name == "c" || name == "posix") return DeviceLanguage::Unknown;
    size_t split = name.find_first_of("_-");
    std::string code = name.substr(0, split);
    // The rest keeps its leading separator, which Chinese() needs as the left bound: "zh_tw"
    // splits into "zh" and "_tw".
    std::string rest = split == std::string::npos ? std::string() : name.substr(split);
    if (code == "zh") return Chinese(rest);
    for (const auto& [c, language] : Codes)
        if (c == code) return language;
    return DeviceLanguage::Unknown;
}

DeviceLanguage SystemLanguage::FromEnvironment(const EnvironmentLookup& environment) {
    std::string list = environment("LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // The first non-empty entry is final, even if it maps to Unknown; later entries are not
        // tried. For "::de:en" the two empty entries are skipped and "de" is used.
        if (end > start) return FromLocaleName(std::string_view(list).substr(start, end - start));
        start = end + 1;
    }
    // Reached only when LANGUAGE is empty or holds nothing but colons. Here too the first
    // non-empty variable decides, so LC_ALL=C gives Unknown whatever LANG says.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        if (!value.empty()) return FromLocaleName(value);
    }
    return DeviceLanguage::Unknown;
}

DeviceLanguage SystemLanguage::Current() {
    if (Override()) return *Override();
    return FromEnvironment(ProcessEnvironment());
}

void SystemLanguage::SetOverride(std::optional<DeviceLanguage> language) { Override() = language; }

}  // namespace platform::device
