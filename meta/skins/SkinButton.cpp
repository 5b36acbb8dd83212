/*
 * Draws one skin's button from the flags the skin manager reports, and passes clicks back to that
 * manager as equip requests. Setup picks one of the looks by switching child objects on and off,
 * then fills the preview and the supplier view. The button keeps no copy of the flags: a click
 * asks the manager again, and the equipped look is read from the object's own active state.
 */
#include "meta/skins/SkinButton.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "meta/skins/CustomSkinSupplierView.h"
#include "meta/skins/SkinLookups.h"
#include "meta/skins/SkinPreview.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::skinmanager {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetScale(SkinPreview* preview, float scale) {
    if (preview) preview->transform().SetLocalScale(platform::Vector3::one() * scale);
}

}  // namespace

void SkinButton::OnSetUp(const shareddata::skins::SkinLinkPtr& skin) {
    SkinPreview* preview = skinPreview.Get();
    // Undoes any scale the unlock animation left on the preview, so a button set up again starts
    // at full size.
    SetScale(preview, 1.0f);
    auto manager = SkinLookups::SkinManager();
    // Without a manager the skin counts as visible, not purchased and not equipped, so it gets the
    // locked treatment below.
    auto [purchased, equipped, hidden] = manager ? manager->GetSkinInfo(skin) : core::SkinInfo{false, false, false};
    CustomSkinSupplierView* supplier = customSkinSupplier.Get();
    // Hidden wins over purchased and equipped. The early return also leaves the preview and
    // supplier view without the skin's data.
    if (hidden) {
        if (supplier) supplier->gameObject()->SetActive(false);
        if (preview) preview->gameObject()->SetActive(false);
        SetActive(lockedState, false);
        SetActive(hiddenState, true);
        SetActive(equippedState, false);
        return;
    }
    SetActive(hiddenState, false);
    auto asset = skin && !skin->IsEmpty() ? skin->Value() : nullptr;
    if (purchased) {
        SetActive(lockedState, false);
        if (preview) preview->gameObject()->SetActive(true);
    } else {
        // A skin whose asset is absent keeps its preview, since there is no flag asking for the
        // lock.
        const bool hideLocked = asset && asset->hideLockedSkin;
        if (preview) preview->gameObject()->SetActive(!hideLocked);
        SetActive(lockedState, hideLocked);
    }
    if (preview) preview->SetUp(skin, purchased, equipped);
    SetActive(equippedState, equipped);
    if (supplier) {
        supplier->gameObject()->SetActive(true);
        supplier->SetUp(skin);
    }
}

void SkinButton::OnClicked() {
    auto manager = SkinLookups::SkinManager();
    if (!manager) return;
    auto [purchased, equipped, hidden] = manager->GetSkinInfo(Value);
    if (!hidden && purchased && !equipped) manager->EquipSkin(Value);
}

void SkinButton::SetEquipped(bool equipped) { SetActive(equippedState, equipped); }

bool SkinButton::Equipped() const {
    platform::GameObject* state = equippedState.Get();
    return state && state->activeSelf();
}

void SkinButton::PlayUnlockAnimation() {
    // Collapses the preview at once, so it is not seen at full size before the timer's first call.
    SetScale(skinPreview.Get(), 0.0f);
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    // With no timer the preview jumps to the curve's value at 1, which is full size for the
    // default curve.
    if (!timer) {
        SetScale(skinPreview.Get(), unlockBounce.Evaluate(1.0f));
        return;
    }
    // The callback can outlive the button, so it looks the button up through the reference on each
    // call and does nothing once it is gone.
    platform::Ref<SkinButton> self(this);
    timer->Evaluate(kUnlockDuration, [self](float t) {
        if (SkinButton* button = self.Get()) SetScale(button->skinPreview.Get(), button->unlockBounce.Evaluate(t));
    });
}

void SkinButton::Describe(platform::json::RecordBuilder<SkinButton>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("skinPreview", &SkinButton::skinPreview)
        .Field("lockedState", &SkinButton::lockedState)
        .Field("equippedState", &SkinButton::equippedState)
        .Field("hiddenState", &SkinButton::hiddenState)
        .Field("customSkinSupplier", &SkinButton::customSkinSupplier)
        .Field("unlockBounce", &SkinButton::unlockBounce);
}

}  // namespace qorvane::skinmanager
