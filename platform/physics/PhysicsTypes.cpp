#include "platform/physics/PhysicsTypes.h"

#include <cmath>
#include <vector>

#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {

using json::ReadVector3;
using json::WriteVector3;

}  // namespace

void RegisterPhysicsTypes(reflect::TypeRegistry& registry) {
    json::RegisterRecord<Collider>(registry).Base<Component>().NoFactory().Field("isTrigger", &Collider::isTrigger);
    json::RegisterRecord<BoxCollider>(registry)
        .Base<Collider>()
        .Field("center", &BoxCollider::center, WriteVector3, ReadVector3)
        .Field("size", &BoxCollider::size, WriteVector3, ReadVector3);
    json::RegisterRecord<SphereCollider>(registry)
        .Base<Collider>()
        .Field("center", &SphereCollider::center, WriteVector3, ReadVector3)
        .Field("radius", &SphereCollider::radius);
    json::RegisterRecord<Rigidbody>(registry)
        .Base<Component>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("mass", &Rigidbody::mass);
}

}  // namespace platform
