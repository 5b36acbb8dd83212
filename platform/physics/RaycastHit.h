#pragma once
// What a ray cast reports for one collider.
#include "platform/math/Vector.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    // Where the ray enters the collider, and the surface normal there (unit length, world space).
    Vector3 point;
    Vector3 normal;
    // Along the ray from its origin.
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace platform
