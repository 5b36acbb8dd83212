#pragma once
// The interface field of an InputText (callers use Value, HasValue, SetActive and Transform).
#include "ui/adapters/IInputText.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class GenericInputText : public InterfaceComponentField<IInputText> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
