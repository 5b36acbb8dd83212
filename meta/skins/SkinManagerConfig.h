#pragma once
#include <string_view>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "meta/skins/SkinLinkFwd.h"

namespace qorvane::skinmanager {

// Configuration of the skin manager: the skin owners; the first is the one GetEquippedSkin uses
// when it is given no owner.
class SkinManagerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinManagerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";

    std::vector<shareddata::skins::SkinOwnerLinkPtr> owners;
};

}  // namespace qorvane::skinmanager
