#pragma once
// The interface field of a text label.
#include <string>

#include "ui/adapters/IText.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class GenericText : public InterfaceComponentField<IText> {
public:
    using InterfaceComponentField::InterfaceComponentField;
    // Through Value (an unassigned field logs); "" when there is no label.
    std::string Text() const {
        IText* label = Value();
        return label ? label->Text() : std::string();
    }
    // Only when a target is assigned and carries a label; otherwise nothing, no log.
    void SetText(std::string text) const {
        if (!HasValue()) return;
        if (IText* label = Value()) label->SetText(std::move(text));
    }
};

}  // namespace vantor::core
