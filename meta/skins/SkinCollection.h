#pragma once
// A page of skins (editor-made data asset): its skins in display order and the supplier that pays
// for a random one of them.
#include <memory>
#include <string_view>
#include <vector>

#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::shareddata::skins {

class SkinCollection : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.SkinCollection";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinCollection>& record);

    std::vector<SkinLinkPtr> skins;
    // Obtains a random skin of the collection.
    std::shared_ptr<qorvane::core::SkinSupplierLink> supplier;
    // Read by the selector.
    bool canUnlockRandomSkin = true;

    // Editor action: refills `skins` from the link lists of the editor. The running game has no
    // such lists, so it only empties `skins`; nothing in the game calls it.
    void PopulateSkins() { skins.clear(); }
};

}  // namespace qorvane::shareddata::skins
