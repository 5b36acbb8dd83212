#pragma once
// A physics body. There is no simulation here (nothing falls or bounces): a body marks the
// colliders on its object and below it as one moving thing, which is what makes their contacts
// report (see PhysicsWorld). Objects are moved by their transforms.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace platform {

class Rigidbody : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Rigidbody";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry (the velocity is not saved).
    static void Describe(json::RecordBuilder<Rigidbody>& record);

    bool isKinematic = false;
    bool useGravity = true;
    // False: the colliders of this body take part in no contact (queries still see them).
    bool detectCollisions = true;
    float mass = 1.0f;
    Vector3 velocity;

protected:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace platform
