/*
 * Forwards pointer events to a BounceAnimation on the same object. Awake finds the bounce and the
 * button once, and each handler asks Blocked before forwarding.
 */
#include "ui/animations/ButtonClickBounce.h"

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ButtonClickBounce::Awake() {
    BounceAnimation* found = GetComponent<BounceAnimation>();
    // A bounce added here keeps its default settings, 0.15 s and a scale of 0.9.
    if (!found) found = gameObject()->AddComponent<BounceAnimation>();
    bounce_.Reset(found);
    auto* button = GetComponent<platform::ui::Button>();
    button_.Reset(button);
}

bool ButtonClickBounce::Blocked() const {
    // The interactable state is read at each event, so changes to the button take effect at once.
    platform::ui::Button* button = button_.Get();
    return button && !button->interactable();
}

void ButtonClickBounce::OnPointerDown(platform::ui::PointerEventData&) {
    if (Blocked()) return;
    if (BounceAnimation* b = bounce_.Get()) b->Press();
}

void ButtonClickBounce::OnPointerUp(platform::ui::PointerEventData&) {
    if (Blocked()) return;
    if (BounceAnimation* b = bounce_.Get()) b->Release();
}

void ButtonClickBounce::OnPointerExit(platform::ui::PointerEventData&) {
    if (Blocked()) return;
    if (BounceAnimation* b = bounce_.Get()) b->Release();
}

void ButtonClickBounce::OnPointerClick(platform::ui::PointerEventData&) {
    if (Blocked()) return;
    if (BounceAnimation* b = bounce_.Get()) b->Click();
}

// No fields are saved, because Awake finds both references again.
void ButtonClickBounce::Describe(platform::json::RecordBuilder<ButtonClickBounce>& record) {
    record.Base<platform::Component>();
}

}  // namespace vantor::core
