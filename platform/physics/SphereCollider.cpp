/*
 * Turns a sphere collider's local center and radius into the world-space sphere that overlap tests
 * and casts work on, and lists its saved fields.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/WorldShape.h"

namespace platform {

void SphereCollider::Describe(json::RecordBuilder<SphereCollider>& record) {
    record.Base<Collider>()
        .Field("center", &SphereCollider::center, json::WriteVector3, json::ReadVector3)
        .Field("radius", &SphereCollider::radius);
}

physics_detail::WorldShape SphereCollider::Shape() const {
    const Transform& t = transform();
    if (t.IsTranslationOnly()) return physics_detail::WorldShape::Sphere(t.position() + center, radius);
    const Vector3 s = t.lossyScale();
    // Absolute values keep a mirrored object's size: scale (1, -3, 2) with radius 0.5 gives a
    // world radius of 1.5.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return physics_detail::WorldShape::Sphere(t.TransformPoint(center), radius * scale);
}

}  // namespace platform
