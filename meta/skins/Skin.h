#pragma once
// A cosmetic look worn by a skin owner (editor-made data asset, read through SkinLink's synchronous
// value, so it is preloaded).
#include <memory>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "meta/skins/ISkinSupplier.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"

namespace qorvane::shareddata::skins {

class Skin : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.Skin";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Skin>& record);

    // Picture shown in the selector.
    std::shared_ptr<vantor::core::SpriteLink> icon;
    // A supplier of this skin alone; empty: obtained through its collection's supplier or a reward.
    std::shared_ptr<qorvane::core::SkinSupplierLink> customSupplier;
    // The skin an owner starts with: it starts purchased and equipped.
    bool isDefault = false;
    // The selector shows a lock instead of the preview while the skin is not purchased.
    bool hideLockedSkin = false;
    // Tint of the icon while not purchased.
    platform::Color lockedSkinColor = platform::Color::gray();
    // The skin starts hidden (the selector shows a placeholder until it is made visible).
    bool hidden = false;
    bool preserveSkinIconAspectRatio = false;
    // Obtaining the skin opens the reveal window.
    bool showSkinRevealWindowOnUnlock = false;
    // Template of the skin's view (a BaseSkinView) that skin owners show for the equipped skin.
    std::shared_ptr<vantor::core::ViewLink> view;
};

}  // namespace qorvane::shareddata::skins
