#pragma once
// A one-shot animation: Animate() gives a promise resolved when the animation ends.
#include <memory>

#include "kernel/IPromise.h"

namespace vantor::core {

class IGenericAnimation {
public:
    virtual ~IGenericAnimation() = default;
    virtual std::shared_ptr<IPromise<>> Animate() = 0;
};

}  // namespace vantor::core
