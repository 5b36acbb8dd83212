#include "game/decor/CameraFocus.h"

#include "assets/misc/ObjectExtensions.h"
#include "game/decor/CameraFocusTarget.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace qorvane::hypercasual::behaviours {

float CameraFocus::OrthographicSizeFor(float width, float height, float aspect) {
    const float boundsAspect = width / height;
    if (aspect >= boundsAspect) return height / 2.0f;
    return boundsAspect / aspect * (height / 2.0f);
}

void CameraFocus::Focus(platform::Camera& camera) const {
    const platform::Vector3 size = bounds.size();
    camera.SetOrthographicSize(OrthographicSizeFor(size.x, size.y, camera.aspect()));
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

}  // namespace qorvane::hypercasual::behaviours
