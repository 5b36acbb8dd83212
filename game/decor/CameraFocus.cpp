/*
 * Frames an authored box with the main camera. Awake waits one frame through the shell's timer and
 * then calls Focus, which takes the size from OrthographicSizeFor and the position from the box's
 * centre. SnapToChildren fills the same `bounds` from marked renderers, and the two helpers at the
 * top save and load it as JSON.
 */
#include "game/decor/CameraFocus.h"

#include "assets/misc/ObjectExtensions.h"
#include "assets/values/BigNumberCodec.h"
#include "game/decor/CameraFocusTarget.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::behaviours {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

// A box as {"center": [x, y, z], "size": [x, y, z]}.
void WriteBounds(const platform::Bounds& b, Dom& out, WriteContext& ctx) {
    out = Dom::object();
    platform::json::WriteVector3(b.center, out["center"], ctx);
    platform::json::WriteVector3(b.size(), out["size"], ctx);
}

// A missing "center" or "size" keeps the value `b` already has. `b` is assigned only after both
// parts are read, so a failed read leaves it unchanged.
bool ReadBounds(platform::Bounds& b, const Dom& in, ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error("A box needs \"center\" and \"size\"");
        return false;
    }
    platform::Vector3 center = b.center, size = b.size();
    if (in.contains("center") && !platform::json::ReadVector3(center, in["center"], ctx)) return false;
    if (in.contains("size") && !platform::json::ReadVector3(size, in["size"], ctx)) return false;
    b = platform::Bounds(center, size);
    return true;
}

}  // namespace

// Orthographic size is half the view's height. A 6 x 8 box has aspect 0.75: on a screen of aspect
// 1 the height decides and gives 4, while on one of 0.5 the result is 0.75 / 0.5 * 4 = 6, a view
// 12 high and 6 wide. `height` and `aspect` must not be zero, as both are divisors.
float CameraFocus::OrthographicSizeFor(float width, float height, float aspect) {
    const float boundsAspect = width / height;
    if (aspect >= boundsAspect) return height / 2.0f;
    return boundsAspect / aspect * (height / 2.0f);
}

void CameraFocus::Focus(platform::Camera& camera) const {
    const platform::Vector3 size = bounds.size();
    camera.SetOrthographicSize(OrthographicSizeFor(size.x, size.y, camera.aspect()));
    // Only the centre goes through the transform; the size above is used as authored, so scaling
    // this object moves the centre but does not change the camera's size.
    const platform::Vector3 centre = transform().TransformPoint(bounds.center);
    platform::Transform& cameraTransform = camera.transform();
    cameraTransform.SetPosition({centre.x, centre.y, cameraTransform.position().z});
}

void CameraFocus::SnapToChildren() {
    const platform::reflect::TypeInfo* target =
        platform::reflect::TypeRegistry::Default().Find<CameraFocusTarget>();
    if (!target) {
        // Without its registration the filter would let every renderer through.
        platform::Log::Error("CameraFocusTarget is not registered; bounds left unchanged");
        return;
    }
    bounds = vantor::core::ObjectExtensions::GetChildRendererBounds(*gameObject(), true, false, target);
}

// Without a timer the camera is left alone. The main camera is looked up when the callback runs,
// not now, so it is the one current in that later frame.
void CameraFocus::Awake() {
    vantor::core::ITimer* timer = ShellLookups::Timer();
    if (!timer) return;
    platform::Ref<CameraFocus> self(this);
    timer->WaitForNextFrame()->Done([self] {
        CameraFocus* focus = self.Get();
        if (!focus) return;
        if (platform::Camera* camera = platform::Camera::main()) focus->Focus(*camera);
    });
}

void CameraFocus::Describe(platform::json::RecordBuilder<CameraFocus>& record) {
    record.Base<platform::Component>().Field("bounds", &CameraFocus::bounds, WriteBounds, ReadBounds);
}

}  // namespace qorvane::hypercasual::behaviours
