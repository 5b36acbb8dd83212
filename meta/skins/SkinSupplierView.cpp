/*
 * Shows the supplier of one skin collection as a button and turns a click into a paid random skin.
 * Init stores the collection and fills the texts, icon and cover from its supplier; OnClick reads
 * the same stored collection, so before Init a click does nothing. A click passes through two
 * promises in a row: the supplier's Supply tells whether it was paid, and only a true answer makes
 * the skin manager obtain the skin. Refusals and success are told by tooltips placed over the
 * button.
 */
#include "meta/skins/SkinSupplierView.h"

#include "kernel/promises/Promise.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"

namespace qorvane::skinmanager {

void SkinSupplierView::Awake() {
    platform::Ref<SkinSupplierView> self(this);
    // Added once here rather than in Init, so reusing the view for another collection does not
    // stack listeners. The Ref is checked at each click, since the listener could outlive the
    // view.
    actionButton.AddListener([self] {
        if (SkinSupplierView* view = self.Get()) view->OnClick();
    });
}

// Null as soon as one link on the way from collection to asset to supplier is missing or empty;
// both Init and OnClick rely on this single check.
std::shared_ptr<core::ISkinSupplier> SkinSupplierView::Supplier() const {
    auto asset = collection && !collection->IsEmpty() ? collection->Value() : nullptr;
    if (!asset || !asset->supplier || asset->supplier->IsEmpty()) return nullptr;
    return asset->supplier->Value();
}

void SkinSupplierView::Init(const shareddata::skins::SkinCollectionLinkPtr& value) {
    collection = value;
    auto supplier = Supplier();
    if (!supplier) {
        gameObject()->SetActive(false);
        return;
    }
    if (commonDescription.HasValue()) commonDescription.SetText(supplier->GetCommonDescription());
    // No skin is passed because the button sells a random one, so a supplier that counts per skin
    // gives its general text here.
    if (description.HasValue()) description.SetText(supplier->GetDescription(nullptr));
    // The cover, like the texts, shows the state at the time of Init; a later change shows only
    // after another Init.
    if (platform::GameObject* cover = unavailableCover.Get()) cover->SetActive(!supplier->IsAvailable());
    if (icon.HasValue()) {
        auto picture = supplier->Icon();
        const bool hasIcon = picture && !picture->IsEmpty();
        icon.SetActive(hasIcon);
        if (hasIcon)
            if (vantor::core::IImage* image = icon.Value()) image->SetSprite(picture);
    }
}

void SkinSupplierView::Tooltip(const std::string& text, std::optional<platform::Color> color) {
    vantor::core::IWindowsManager* windows = nullptr;
    if (auto* window = GetComponentInParent<vantor::core::Window>(true)) windows = window->Manager();
    windows = vantor::core::IWindowsManager::OrAppWindows(windows);
    if (!windows) return;
    platform::Vector3 point;
    // Points at the middle of the button: a rect at x 100 with width 40 gives x 120. Without a
    // RectTransform the point keeps its default value.
    if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&transform())) {
        const platform::Rect screen = rect->screenRect();
        point = {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0};
    }
    windows->ShowTooltip(text, point, 1.0f, color);
}

void SkinSupplierView::OnClick() {
    auto supplier = Supplier();
    auto manager = SkinLookups::SkinManager();
    if (!supplier || !manager) return;
    // Nothing left to roll: no payment is taken for a skin that cannot come.
    if (!manager->IsRandomSkinAvailable(collection)) {
        Tooltip(SkinLookups::Text("no_skins_left"), platform::Color::red());
        return;
    }
    std::string errorKey;
    if (!supplier->IsAvailable(errorKey)) Tooltip(SkinLookups::Text(errorKey), platform::Color::red());
    platform::Ref<SkinSupplierView> self(this);
    // A copy, because the view may be given another collection while the payment is pending, and
    // the skin must come from the one that was paid for.
    auto rolled = collection;
    supplier->Supply(nullptr)->Done([self, manager, rolled](bool paid) {
        if (!paid) return;
        manager->ObtainRandomSkin(rolled)
            ->Done([self](const shareddata::skins::SkinLinkPtr&) {
                // Only the tooltip needs the view; the skin is obtained even if the view is gone
                // by then.
                if (SkinSupplierView* view = self.Get())
                    view->Tooltip(SkinLookups::Text("skin_unlocked"), std::nullopt);
            })
            .Catch([](const std::exception_ptr&) {});
    });
}

// The collection is not described, as it is set at run time through Init.
void SkinSupplierView::Describe(platform::json::RecordBuilder<SkinSupplierView>& record) {
    record.Base<vantor::core::View>()
        .Interface<core::ISkinSupplierView>()
        .Field("commonDescription", &SkinSupplierView::commonDescription)
        .Field("description", &SkinSupplierView::description)
        .Field("icon", &SkinSupplierView::icon)
        .Field("actionButton", &SkinSupplierView::actionButton)
        .Field("unavailableCover", &SkinSupplierView::unavailableCover);
}

}  // namespace qorvane::skinmanager
