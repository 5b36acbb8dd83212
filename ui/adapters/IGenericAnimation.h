#pragma once
// A one-shot animation: Animate() gives a promise resolved when the animation ends.
#include <memory>

#include "kernel/promises/IPromise.h"

#include <string_view>

namespace vantor::core {

class IGenericAnimation {
public:
    static constexpr std::string_view kInterfaceName = "IGenericAnimation";
    virtual ~IGenericAnimation() = default;
    virtual IPromisePtr<> Animate() = 0;
};

}  // namespace vantor::core
