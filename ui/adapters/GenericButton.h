#pragma once
// The interface field of a button.
#include <functional>

#include "ui/adapters/IButton.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class GenericButton : public InterfaceComponentField<IButton> {
public:
    using InterfaceComponentField::InterfaceComponentField;
    // Through Value: an unassigned field logs its error and gives false.
    bool Interactable() const {
        IButton* button = Value();
        return button && button->Interactable();
    }
    // Through Value: an unassigned field logs its error and changes nothing.
    void SetInteractable(bool interactable) const {
        if (IButton* button = Value()) button->SetInteractable(interactable);
    }
    // Adds the click callback when the target carries a button; otherwise nothing, no log.
    void AddListener(std::function<void()> action) const {
        if (!HasValue()) return;
        if (IButton* button = Value()) button->AddListener(std::move(action));
    }
};

}  // namespace vantor::core
