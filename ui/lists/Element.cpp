/*
 * Switches an element's game object on and off, and looks its rectangle up once to keep for later
 * calls.
 */
#include "ui/lists/Element.h"

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/RectTransform.h"

namespace vantor::utils::ui {

void Element::Show() { gameObject()->SetActive(true); }

void Element::Hide() { gameObject()->SetActive(false); }

platform::ui::RectTransform* Element::LayoutRect() {
    // A transform that is not a RectTransform gives null, and the next call tries again.
    if (!layoutRect) layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    return layoutRect.Get();
}

void Element::Describe(platform::json::RecordBuilder<Element>& record) { record.Base<platform::Component>(); }

}  // namespace vantor::utils::ui
