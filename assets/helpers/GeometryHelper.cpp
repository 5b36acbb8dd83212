/*
 * Finds a 2D facing angle through atan2, so equal points need no special case and give `offset`.
 */
#include "assets/helpers/GeometryHelper.h"

#include <cmath>

namespace vantor::helpers {

float GeometryHelper::LookRotation2D(platform::Vector2 from, platform::Vector2 to, float offset) {
    float angle = float(std::atan2(double(from.y - to.y), double(from.x - to.x)));
    return angle * 57.29578f + offset;
}

}  // namespace vantor::helpers
