#pragma once
#include "assets/misc/IEffect.h"
#include "assets/misc/InterfaceComponentField.h"

namespace vantor::core {

// The interface field naming the scene object whose component plays an effect.
class Effect : public InterfaceComponentField<IEffect> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
