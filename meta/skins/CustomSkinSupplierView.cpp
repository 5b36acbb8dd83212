/*
 * Shows how one skin can be paid for through its own supplier, and runs the payment on a click.
 * SetUp remembers the skin and fills the widgets from the supplier; OnPointerClick pays for that
 * remembered skin, obtains it through the skin manager and calls SetUp again to show the outcome.
 */
#include "meta/skins/CustomSkinSupplierView.h"

#include "kernel/promises/Promise.h"
#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/SkinLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/IProgressBar.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::skinmanager {

namespace {

// Gives null at the first gap in the chain: no link, an empty link, no loaded skin asset, or no
// custom supplier. Callers therefore need only one null check.
std::shared_ptr<core::ISkinSupplier> OwnSupplierOf(const shareddata::skins::SkinLinkPtr& skin) {
    auto asset = skin && !skin->IsEmpty() ? skin->Value() : nullptr;
    if (!asset || !asset->customSupplier || asset->customSupplier->IsEmpty()) return nullptr;
    return asset->customSupplier->Value();
}

}  // namespace

void CustomSkinSupplierView::SetUp(const shareddata::skins::SkinLinkPtr& skin) {
    auto supplier = OwnSupplierOf(skin);
    if (!supplier) {
        gameObject()->SetActive(false);
        return;
    }
    // An earlier SetUp may have switched the object off, so it is switched on before the purchase
    // check, which can switch it off again.
    gameObject()->SetActive(true);
    skinLink = skin;
    auto manager = SkinLookups::SkinManager();
    // The first element of the skin info is the purchased flag. Without a manager that flag cannot
    // be read, so the widget is hidden as well.
    if (!manager || std::get<0>(manager->GetSkinInfo(skin))) {
        gameObject()->SetActive(false);
        return;
    }
    if (supplier->IsIncremental()) {
        progress.SetActive(true);
        auto [done, target] = supplier->GetSupplyProgress(skin);
        if (progress.HasValue())
            if (vantor::core::IProgressBar* bar = progress.Value()) bar->SetUp(done, target);
    } else {
        progress.SetActive(false);
    }
    auto picture = supplier->Icon();
    const bool hasIcon = picture && !picture->IsEmpty();
    icon.SetActive(hasIcon);
    if (hasIcon && icon.HasValue())
        if (vantor::core::IImage* image = icon.Value()) image->SetSprite(picture);
    description.SetText(supplier->GetDescription(skin));
    if (platform::GameObject* blocker = availabilityBlocker.Get()) blocker->SetActive(!supplier->IsAvailable());
}

void CustomSkinSupplierView::OnPointerClick(platform::ui::PointerEventData& /*eventData*/) {
    auto supplier = OwnSupplierOf(skinLink);
    if (!supplier) return;
    // The payment may finish after this view is gone, so the callbacks hold a Ref and test it. The
    // skin is copied because another SetUp could change skinLink in the meantime.
    platform::Ref<CustomSkinSupplierView> self(this);
    shareddata::skins::SkinLinkPtr skin = skinLink;
    supplier->Supply(skin)->Done([self, skin](bool paid) {
        if (!self.Get()) return;
        auto manager = SkinLookups::SkinManager();
        if (!paid || !manager) {
            self->SetUp(skin);
            return;
        }
        // Success and failure both end in SetUp, which reads the purchased flag afresh, so the
        // promise's own result is not needed.
        manager->ObtainSkin(skin)->Then(
            [self, skin](bool) {
                if (CustomSkinSupplierView* view = self.Get()) view->SetUp(skin);
            },
            [self, skin](const std::exception_ptr&) {
                if (CustomSkinSupplierView* view = self.Get()) view->SetUp(skin);
            });
    });
}

void CustomSkinSupplierView::Describe(platform::json::RecordBuilder<CustomSkinSupplierView>& record) {
    record.Base<platform::Component>()
        .Field("progress", &CustomSkinSupplierView::progress)
        .Field("icon", &CustomSkinSupplierView::icon)
        .Field("description", &CustomSkinSupplierView::description)
        .Field("availabilityBlocker", &CustomSkinSupplierView::availabilityBlocker);
}

}  // namespace qorvane::skinmanager
