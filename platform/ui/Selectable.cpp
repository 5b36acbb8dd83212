#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

void Selectable::Awake() {}

Graphic* Selectable::targetGraphic() const {
    if (!targetGraphicSet_ && !targetGraphic_) const_cast<Selectable*>(this)->targetGraphic_ = GetComponent<Graphic>();
    return targetGraphic_.Get();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) {
        pointerDown_ = false;
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && gameObject() && CanvasGroup::EffectiveInteractable(*gameObject());
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    RefreshState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic_.Get(); old && old != graphic) old->SetStateTint(Color::white());
    targetGraphic_ = graphic;
    targetGraphicSet_ = true;
    RefreshState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() { DoStateTransition(isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal); }

void Selectable::DoStateTransition(SelectionState state) {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (transition_ != Transition::ColorTint) {
        g->SetStateTint(Color::white());
        return;
    }
    Color c = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    g->SetStateTint(c * colors_.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect() {
    selected_ = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    RefreshState();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    selected_ = false;
    RefreshState();
}

}  // namespace platform::ui
