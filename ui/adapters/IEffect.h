#pragma once
// Something that plays an effect at a place in the world.
#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vantor::core {

class IEffect {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IEffect";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kInterfaceName = "IEffect";
    virtual ~IEffect() = default;
    virtual void Play(platform::Vector3 position, platform::Quaternion rotation) = 0;
};

}  // namespace vantor::core
