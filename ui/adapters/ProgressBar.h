#pragma once
// The interface field of an ProgressBar (callers use Value, HasValue, SetActive and Transform).
#include "ui/adapters/IProgressBar.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class ProgressBar : public InterfaceComponentField<IProgressBar> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
