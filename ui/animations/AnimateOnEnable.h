#pragma once
// Runs its animation each time it is enabled (the result is not awaited).
#include "platform/core/Component.h"
#include "ui/adapters/GenericAnimation.h"

namespace vantor::core {

class AnimateOnEnable : public platform::Component {
public:
    GenericAnimation genericAnimation;

    void OnEnable() override { genericAnimation.Animate(); }
};

}  // namespace vantor::core
