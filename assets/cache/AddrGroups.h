#pragma once
// Asset group names, and the label and group marks of asset classes (read by the content tools,
// not at run time): `static constexpr std::array kAddrLabels` / `kAddrGroup` on a class.
#include <string_view>

namespace vantor::core {

struct AddrGroups {
    static constexpr std::string_view Windows = "windows";
    static constexpr std::string_view Default = "default";
    static constexpr std::string_view Images = "images";
    static constexpr std::string_view Views = "views";
    static constexpr std::string_view Configs = "configs";
    static constexpr std::string_view Sounds = "sounds";
    static constexpr std::string_view Modules = "modules";
    static constexpr std::string_view Boot = "boot";
};

}  // namespace vantor::core
