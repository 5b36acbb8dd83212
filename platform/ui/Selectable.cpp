/*
 * Turns pointer and selection callbacks into one visual state and hands that state's tint to the
 * target graphic. The handlers mostly just flip flags and call RefreshState, which works the state
 * out afresh through currentSelectionState and passes it to the virtual DoStateTransition. Since
 * nothing stores the state itself, a handler needs to set its flag before it refreshes. The
 * setters for interactable, transition, colours and graphic end in the same refresh. The helpers
 * at the end save and load the colour block for Describe.
 */
#include "platform/ui/Selectable.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

void Selectable::Awake() {}

// The lookup is cached in targetGraphic_ by casting const away, and is tried again on later calls
// while it finds nothing. Once targetGraphicSet_ is true it stops, so an explicit null stays null.
Graphic* Selectable::targetGraphic() const {
    if (!targetGraphicSet_ && !targetGraphic_) const_cast<Selectable*>(this)->targetGraphic_ = GetComponent<Graphic>();
    return targetGraphic_.Get();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A press in progress is dropped, so that turning the widget interactable again does not bring
    // it back as Pressed. The selection is cleared only if this object holds it, leaving another
    // widget's selection alone.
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
    // The old graphic gets a white tint back, otherwise it would keep the colour of the last state
    // after this widget lets go of it.
    if (Graphic* old = targetGraphic_.Get(); old && old != graphic) old->SetStateTint(Color::white());
    targetGraphic_ = graphic;
    targetGraphicSet_ = true;
    RefreshState();
}

// The order of the tests is the priority. A press shows only while the pointer is inside: dragging
// off a held, selected widget gives Selected, and coming back gives Pressed again. Selected also
// wins over Highlighted, so hovering a selected widget does not change its tint.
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
    // Without colour tinting the graphic is set to white rather than left alone, which removes a
    // tint applied before the transition was switched.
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
    // Set before the selection call, so that a refresh made during that call already sees the
    // press.
    pointerDown_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    RefreshState();
}

// Unlike the press, the release is not guarded by IsInteractable: a widget that was blocked while
// held must still forget the press.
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

// The flags are cleared before the refresh, so a widget enabled again does not start from an old
// hover, press or selection.
void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    selected_ = false;
    RefreshState();
}

namespace {

using namespace platform::json;

void WriteColors(const ColorBlock& b, Dom& out, WriteContext& ctx) {
    out = Dom::object();
    auto put = [&](const char* key, const Color& c) {
        Dom d;
        WriteColor(c, d, ctx);
        out[key] = d;
    };
    put("normalColor", b.normalColor);
    put("highlightedColor", b.highlightedColor);
    put("pressedColor", b.pressedColor);
    put("selectedColor", b.selectedColor);
    put("disabledColor", b.disabledColor);
    out["colorMultiplier"] = b.colorMultiplier;
}
// Absent keys keep the value already in b, so a partial object changes only the colours it names.
// Reading stops at the first bad entry, and the fields read before it stay changed.
bool ReadColors(ColorBlock& b, const Dom& in, ReadContext& ctx) {
    if (!in.is_object()) return ctx.Error("A colour block needs an object");
    auto get = [&](const char* key, Color& c) {
        auto it = in.find(key);
        return it == in.end() || ReadColor(c, *it, ctx);
    };
    if (!get("normalColor", b.normalColor) || !get("highlightedColor", b.highlightedColor) ||
        !get("pressedColor", b.pressedColor) || !get("selectedColor", b.selectedColor) ||
        !get("disabledColor", b.disabledColor))
        return false;
    if (auto it = in.find("colorMultiplier"); it != in.end()) {
        // Finiteness is tested after the conversion to float, the type that is stored.
        if (!it->is_number() || !std::isfinite(it->get<float>()))
            return ctx.Error("colorMultiplier needs a finite number");
        b.colorMultiplier = it->get<float>();
    }
    return true;
}

}  // namespace

void Selectable::Describe(json::RecordBuilder<Selectable>& record) {
    using namespace platform::json;
    record.Base<Component>()
        .Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("colors", &Selectable::colors_, WriteColors, ReadColors)
        .Field("targetGraphic", &Selectable::targetGraphic_)
        .AfterRead([](Selectable& s) { s.targetGraphicSet_ = static_cast<bool>(s.targetGraphic_); });
}

}  // namespace platform::ui
