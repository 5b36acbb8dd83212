#pragma once
// The interface field of an Image (callers use Value, HasValue, SetActive and Transform).
#include "ui/adapters/IImage.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class GenericImage : public InterfaceComponentField<IImage> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
