#pragma once
// Asset group names. The label and group marks of asset classes (AddrLabel, AddrGroup) are class
// marks on their registry entries (kernel/modules/AddrMarks.h): ModuleManifest carries the label "Module",
// Window the label "Window" and the group "windows", the level context the group "Levels".
#include <string_view>

#include "kernel/modules/AddrMarks.h"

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
    static constexpr std::string_view Levels = "Levels";
};

}  // namespace vantor::core
