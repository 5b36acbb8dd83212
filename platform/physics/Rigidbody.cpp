/*
 * Ties four members to the names they are saved under, after the Component base fields; changing a
 * string changes the saved format.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/json/RecordBuilder.h"

namespace platform {

void Rigidbody::Describe(json::RecordBuilder<Rigidbody>& record) {
    record.Base<Component>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("mass", &Rigidbody::mass);
}

}  // namespace platform
