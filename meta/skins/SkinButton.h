#pragma once
// One skin on a page of the skin selector: its preview, and a locked, an equipped and a hidden
// look. A hidden skin shows only its placeholder; a locked one shows its preview in the locked
// colour, or the lock instead when the skin hides locked previews. A click equips a visible,
// purchased skin. The equipped look doubles as the highlight of the selector's random roll.
#include <string_view>

#include "meta/skins/SkinLinks.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementFor.h"

namespace qorvane::skinmanager {

class SkinPreview;
class CustomSkinSupplierView;

class SkinButton : public vantor::utils::ui::ElementFor<shareddata::skins::SkinLinkPtr> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinButton";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // How long the unlock bounce takes, in seconds of game time.
    static constexpr float kUnlockDuration = 0.5f;

    platform::Ref<SkinPreview> skinPreview;
    platform::Ref<platform::GameObject> lockedState;
    platform::Ref<platform::GameObject> equippedState;
    platform::Ref<platform::GameObject> hiddenState;
    platform::Ref<CustomSkinSupplierView> customSkinSupplier;
    platform::AnimationCurve unlockBounce = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void OnSetUp(const shareddata::skins::SkinLinkPtr& skin) override;
    // Equips the skin when it is visible, purchased and not equipped.
    void OnClicked() override;
    void SetEquipped(bool equipped);
    bool Equipped() const;
    // The preview grows from 0 along unlockBounce over kUnlockDuration.
    void PlayUnlockAnimation();
    const shareddata::skins::SkinLinkPtr& Skin() const { return Value; }

    static void Describe(platform::json::RecordBuilder<SkinButton>& record);
};

}  // namespace qorvane::skinmanager
