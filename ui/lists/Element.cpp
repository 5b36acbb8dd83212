#include "ui/lists/Element.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vantor::utils::ui {

void Element::Show() { gameObject()->SetActive(true); }

void Element::Hide() { gameObject()->SetActive(false); }

platform::ui::RectTransform* Element::LayoutRect() {
    if (!layoutRect) layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    return layoutRect.Get();
}

}  // namespace vantor::utils::ui
