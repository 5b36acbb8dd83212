#pragma once
// The interface field of an LinkIconHandler (callers use Value, HasValue, SetActive and Transform).
#include "ui/adapters/ILinkIconHandler.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class LinkIconHandler : public InterfaceComponentField<ILinkIconHandler> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core
