#pragma once
#include "platform/math/Vector.h"

namespace vantor::helpers {

class GeometryHelper {
public:
    // Degrees of the vector from `to` to `from`, counter-clockwise from the x axis, plus `offset`
    // (with the default offset a vector pointing up gives 0).
    static float LookRotation2D(platform::Vector2 from, platform::Vector2 to, float offset = -90.0f);
};

}  // namespace vantor::helpers
