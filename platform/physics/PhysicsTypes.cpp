#include "platform/physics/PhysicsTypes.h"

#include "platform/json/RecordDescription.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

// Each class describes its saved fields in its own source file (its Describe).
void RegisterPhysicsTypes(reflect::TypeRegistry& registry) {
    json::DescribeRecord<Collider>(registry);
    json::DescribeRecord<BoxCollider>(registry);
    json::DescribeRecord<SphereCollider>(registry);
    json::DescribeRecord<Rigidbody>(registry);
}

}  // namespace platform
