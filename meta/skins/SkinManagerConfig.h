#pragma once
#include <string_view>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::skinmanager {

// Configuration of the skin manager: the skin owners; the first is the one GetEquippedSkin uses
// when it is given no owner.
class SkinManagerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinManagerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinManagerConfig>& record);

    std::vector<shareddata::skins::SkinOwnerLinkPtr> owners;
};

}  // namespace qorvane::skinmanager
