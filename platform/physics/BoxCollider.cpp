/*
 * Saves a box's two vectors and builds the world-space shape that contacts and queries test.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/WorldShape.h"

namespace platform {

void BoxCollider::Describe(json::RecordBuilder<BoxCollider>& record) {
    record.Base<Collider>()
        .Field("center", &BoxCollider::center, json::WriteVector3, json::ReadVector3)
        .Field("size", &BoxCollider::size, json::WriteVector3, json::ReadVector3);
}

physics_detail::WorldShape BoxCollider::Shape() const {
    const Transform& t = transform();
    // Unrotated and unscaled all the way up: plain sums, so grid positions stay exact.
    if (t.IsTranslationOnly())
        return physics_detail::WorldShape::Box(t.position() + center, size * 0.5f, Quaternion::identity());
    // The shape takes half extents: size (2, 4, 6) under scale (1, 2, 1) gives (1, 4, 3). The
    // center goes through the whole transform, so scale and rotation move it too.
    return physics_detail::WorldShape::Box(t.TransformPoint(center), Vector3::Scale(size, t.lossyScale()) * 0.5f,
                                           t.rotation());
}

}  // namespace platform
