#pragma once
// What wears skins (editor-made data asset): its tab name and icon and its collections in page order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/SpriteLink.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::shareddata::skins {

class SkinOwner : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.SkinOwner";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinOwner>& record);

    // Localization key of the owner's tab name.
    std::string nameKey;
    std::shared_ptr<vantor::core::SpriteLink> icon;
    std::vector<SkinCollectionLinkPtr> collections;
};

}  // namespace qorvane::shareddata::skins
