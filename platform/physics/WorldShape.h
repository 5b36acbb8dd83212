#pragma once
// A collider's shape placed in the world, and the geometry on it: overlap of two shapes, a ray
// against a shape, the closest point. Internal to the physics layer (and its tests).
#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"

namespace platform::physics_detail {

struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    // Boxes: the orientation and half sizes along the box's own axes; axisAligned when the
    // orientation is the identity (then overlaps are tested with exact sums, no rotation).
    Quaternion rotation = Quaternion::identity();
    Vector3 halfExtents;
    bool axisAligned = true;
    // Spheres.
    float radius = 0;
    // World box around the shape.
    Bounds aabb;

    static WorldShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);
    static WorldShape Sphere(Vector3 center, float radius);
    // False for shapes with non-finite numbers (they take part in nothing).
    bool valid() const;
};

struct ShapeHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    bool initial = false;  // sweeps: overlapping at the start
};

// Interpenetration (touching surfaces do not overlap).
bool Overlap(const WorldShape& a, const WorldShape& b);
// Where the ray enters the shape, within maxDistance. A ray that starts inside the shape does not
// hit it. The ray's direction must be normalised.
std::optional<ShapeHit> Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance);
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point);
// The same shape moved by `offset`.
WorldShape Moved(const WorldShape& shape, Vector3 offset);
// Sweeps `moving` along the normalised direction: the first distance, below maxDistance, at which
// it begins to interpenetrate `target` (reaching a touching position is not entering). A shape that
// overlaps at the start is hit at distance 0 with the point zero and the normal against the
// direction. Unrotated box against unrotated box and sphere against sphere are exact; other pairs
// are found by fine sampling and bisection along the path (distance within a thousandth of the
// smaller shape), with the normal taken from the target's nearest point.
std::optional<ShapeHit> Sweep(const WorldShape& moving, Vector3 direction, float maxDistance, const WorldShape& target);

}  // namespace platform::physics_detail
