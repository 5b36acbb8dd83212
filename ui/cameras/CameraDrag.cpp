/*
 * Turns pointer movement into movement of this object, which the base class copies to the camera.
 * A press records the pointer and the object's position, and while it is held Update eases the
 * object towards a target measured from those two. After the release the last step is repeated and
 * fades. Both kinds of move pass through GetClampedPosition.
 */
#include "ui/cameras/CameraDrag.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core {

using platform::Mathf::Clamp;

// Taking the view's half size off that of bounds keeps the edges inside: 10 and 4 allow x from -6
// to 6. This needs bounds at least as large as the view.
platform::Vector3 CameraDrag::GetClampedPosition(platform::Vector3 position) const {
    const platform::Vector3 b = bounds.extents;
    const platform::Vector3 c = cameraBounds.extents;
    return {Clamp(position.x, c.x - b.x, b.x - c.x), Clamp(position.y, c.y - b.y, b.y - c.y), transform().position().z};
}

void CameraDrag::Move(platform::Vector3 delta) {
    if (delta.SqrMagnitude() < platform::Mathf::Epsilon) return;
    transform().SetPosition(GetClampedPosition(transform().position() + delta));
}

void CameraDrag::Update() {
    if (!AppLookups::Initialized()) return;
    if (!dragging && IsPointerDown()) {
        dragVelocity = platform::Vector3::zero();
        pointerDown = true;
        pressedScreenPoint = GetWorldPointer();
        pressedPoint = transform().position();
        dragging = true;
    }
    if (pointerDown && IsPointerUp()) pointerDown = false;
    const float dt = platform::Time::deltaTime();
    if (dragging) {
        const platform::Vector3 p = GetWorldPointer();
        const platform::Vector3 old = transform().position();
        if ((pressedScreenPoint - p).SqrMagnitude() >= dragStartThresholdDistance) {
            // Measured from the press, so errors do not add up: pressed at x 3 and now at 1, the
            // view aims 2 to the right of where it began.
            const platform::Vector3 target = GetClampedPosition(pressedPoint + (pressedScreenPoint - p));
            transform().SetPosition(platform::Vector3::Lerp(old, target, dragSpeed * dt));
        }
        // This is the step made in this frame, after clamping, not a speed per second; the glide
        // applies it once a frame.
        dragVelocity = transform().position() - old;
        if (IsPointerUp()) dragging = false;
    } else {
        if (!platform::Mathf::Approximately(dragVelocity.SqrMagnitude(), 0.0f))
            dragVelocity = platform::Vector3::Lerp(dragVelocity, platform::Vector3::zero(), damping * dt);
        Move(dragVelocity);
    }
}

void CameraDrag::Describe(platform::json::RecordBuilder<CameraDrag>& record) {
    record.Base<IsometricCameraHandler>()
        .Field("damping", &CameraDrag::damping)
        .Field("dragStartThresholdDistance", &CameraDrag::dragStartThresholdDistance)
        .Field("dragSpeed", &CameraDrag::dragSpeed);
}

}  // namespace vantor::core
