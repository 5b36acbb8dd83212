#include "platform/physics/PhysicsTypes.h"

#include <cmath>
#include <vector>

#include "platform/json/RecordBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {

void WriteVector(const Vector3& v, json::Dom& out, json::WriteContext& ctx) {
    ctx.Write(std::vector<float>{v.x, v.y, v.z}, out);
}

bool ReadVector(Vector3& v, const json::Dom& in, json::ReadContext& ctx) {
    std::vector<float> values;
    if (!ctx.Read(values, in)) return false;
    if (values.size() != 3) return ctx.Error("A vector needs three numbers [x, y, z]");
    for (float f : values)
        if (!std::isfinite(f)) return ctx.Error("A vector needs finite numbers");
    v = {values[0], values[1], values[2]};
    return true;
}

}  // namespace

void RegisterPhysicsTypes(reflect::TypeRegistry& registry) {
    json::RegisterRecord<Collider>(registry).Base<Component>().NoFactory().Field("isTrigger", &Collider::isTrigger);
    json::RegisterRecord<BoxCollider>(registry)
        .Base<Collider>()
        .Field("center", &BoxCollider::center, WriteVector, ReadVector)
        .Field("size", &BoxCollider::size, WriteVector, ReadVector);
    json::RegisterRecord<SphereCollider>(registry)
        .Base<Collider>()
        .Field("center", &SphereCollider::center, WriteVector, ReadVector)
        .Field("radius", &SphereCollider::radius);
    json::RegisterRecord<Rigidbody>(registry)
        .Base<Component>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("mass", &Rigidbody::mass);
}

}  // namespace platform
