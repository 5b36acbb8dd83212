#pragma once
// Registers the physics components (Platform.BoxCollider, Platform.SphereCollider,
// Platform.Rigidbody, and their base Platform.Collider) with a type registry, so that templates and
// scenes can carry them. Vectors are written as [x, y, z]. Call once at start-up; calling it again
// changes nothing.
//
//     { "type": "Platform.BoxCollider", "fields": { "isTrigger": true, "center": [0, 0, 0], "size": [0.5, 0.5, 0.5] } }
#include "platform/reflect/TypeRegistry.h"

namespace platform {

void RegisterPhysicsTypes(reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());

}  // namespace platform
