#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vantor::core {

// A component that plays an effect at a place. Code reaches one through an interface field of
// the UI layer (InterfaceComponentField<IEffect>).
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Play(platform::Vector3 position, platform::Quaternion rotation) = 0;
};

}  // namespace vantor::core
