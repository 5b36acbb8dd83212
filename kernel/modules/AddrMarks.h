#pragma once
// Class marks that say where assets of a class live in the asset system: the labels they carry
// (AddrLabel) and the asset group they belong to (AddrGroup). Asset classes declare them on their
// registry entry; the module factory preloads the label of ModuleManifest, and the content checks
// compare the shipped catalog with them. Group names are in assets/cache/AddrGroups.h.
//
//     registry.Register<ModuleManifest>().Mark(AddrLabel::Key, AddrLabel{{"Module"}});
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace vantor::core {

struct AddrLabel {
    static constexpr const char* Key = "AddrLabel";
    std::vector<std::string> labels;

    // The labels of `type` (marks of base classes count); empty when unmarked.
    static std::vector<std::string> Of(const platform::reflect::TypeInfo& type) {
        const AddrLabel* mark = type.GetMark<AddrLabel>(Key);
        return mark ? mark->labels : std::vector<std::string>{};
    }
};

struct AddrGroup {
    static constexpr const char* Key = "AddrGroup";
    std::string groupName;

    // The group of `type` (marks of base classes count); empty when unmarked.
    static std::string Of(const platform::reflect::TypeInfo& type) {
        const AddrGroup* mark = type.GetMark<AddrGroup>(Key);
        return mark ? mark->groupName : std::string();
    }
};

}  // namespace vantor::core
