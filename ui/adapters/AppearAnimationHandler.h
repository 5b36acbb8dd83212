#pragma once
// The interface field of an AppearAnimationHandler (callers use Value, HasValue, SetActive and Transform).
#include "ui/adapters/IAppearAnimationHandler.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class AppearAnimationHandler : public InterfaceComponentField<IAppearAnimationHandler> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
