#include "ui/lists/ToolbarButton.h"

#include "assets/links/SpriteLink.h"
#include "platform/core/GameObject.h"

namespace vantor::utils::ui {

void ToolbarButton::OnSetUp(const std::shared_ptr<ITab>& tab) {
    if (!tab) return;
    nameText.SetText(tab->Name());
    if (icon.HasValue())
        if (vantor::core::IImage* image = icon.Value()) image->SetSprite(tab->Icon());
}

void ToolbarButton::SetSelected(bool value) {
    selected = value;
    if (platform::GameObject* on = selectedState.Get()) on->SetActive(value);
    if (platform::GameObject* off = unSelectedState.Get()) off->SetActive(!value);
}

}  // namespace vantor::utils::ui
