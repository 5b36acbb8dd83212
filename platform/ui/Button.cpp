/*
 * Filters pointer clicks and describes only the Selectable base for saving, so onClick listeners
 * are not saved.
 */
#include "platform/ui/Button.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace platform::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Raise();
}

void Button::Describe(json::RecordBuilder<Button>& record) { record.Base<Selectable>(); }

}  // namespace platform::ui
