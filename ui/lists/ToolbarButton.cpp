/*
 * Fills a button from its tab and switches its look; setting up leaves the selection untouched, so
 * neither call depends on the other.
 */
#include "ui/lists/ToolbarButton.h"

#include "assets/links/SpriteLink.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void ToolbarButton::OnSetUp(const std::shared_ptr<ITab>& tab) {
    // A null tab leaves the name and icon of the previous setup in place.
    if (!tab) return;
    nameText.SetText(tab->Name());
    if (icon.HasValue())
        if (vantor::core::IImage* image = icon.Value()) image->SetSprite(tab->Icon());
}

void ToolbarButton::SetSelected(bool value) {
    selected = value;
    // The two objects get opposite values; if one reference is empty, the other is still switched.
    if (platform::GameObject* on = selectedState.Get()) on->SetActive(value);
    if (platform::GameObject* off = unSelectedState.Get()) off->SetActive(!value);
}

void ToolbarButton::Describe(platform::json::RecordBuilder<ToolbarButton>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("nameText", &ToolbarButton::nameText)
        .Field("icon", &ToolbarButton::icon)
        .Field("selectedState", &ToolbarButton::selectedState)
        .Field("unSelectedState", &ToolbarButton::unSelectedState);
}

}  // namespace vantor::utils::ui
