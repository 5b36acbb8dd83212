#pragma once
// A button: raises onClick when clicked while active and interactable. Listeners run in the order
// they were added, on a snapshot of the list; an exception is logged and stops the later ones.
#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform::ui
