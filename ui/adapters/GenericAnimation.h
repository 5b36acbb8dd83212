#pragma once
// The interface field of a one-shot animation.
#include "kernel/promises/Promise.h"
#include "ui/adapters/IGenericAnimation.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class GenericAnimation : public InterfaceComponentField<IGenericAnimation> {
public:
    using InterfaceComponentField::InterfaceComponentField;
    // The target animation's promise; the shared resolved promise when no target is assigned or the
    // target carries no animation.
    IPromisePtr<> Animate() const {
        if (HasValue())
            if (IGenericAnimation* animation = Value()) return animation->Animate();
        return Promise<>::Resolved();
    }
};

}  // namespace vantor::core
