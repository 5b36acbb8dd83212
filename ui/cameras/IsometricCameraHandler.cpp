/*
 * Ties a handler object to the main camera: the object carries the position and the late step
 * copies it to the camera. OnEnable binds the camera, then waits for the modules before the size
 * is set and OnInit runs. cameraBounds is a stored copy, so UpdateBounds has to follow a change of
 * size or aspect.
 */
#include "ui/cameras/IsometricCameraHandler.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/EventSystem.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core {

void IsometricCameraHandler::OnEnable() {
    cam.Reset(platform::Camera::main());
    // Recorded at the first enabling and then kept, so enabling again does not take a scrolled
    // position as the default.
    if (!defaultPos) defaultPos = transform().position();
    UpdateBounds();
    platform::Ref<IsometricCameraHandler> self(this);
    AppLookups::WaitForState(AppState::ModulesInitialized, [self] {
        IsometricCameraHandler* handler = self.Get();
        if (!handler) return;
        if (platform::Camera* c = handler->cam.Get()) c->SetOrthographicSize(handler->cameraSize);
        // The bounds are derived from the size just set, and OnInit comes last so that a subclass
        // finds both ready.
        handler->UpdateBounds();
        handler->OnInit();
    });
}

void IsometricCameraHandler::UpdateBounds() {
    platform::Camera* c = cam.Get();
    if (!c) return;
    const float size = c->orthographicSize();
    cameraBounds = platform::Bounds(platform::Vector3::zero(), platform::Vector3(c->aspect() * size, size, 0) * 2.0f);
}

void IsometricCameraHandler::LateUpdate() {
    if (platform::Camera* c = cam.Get()) c->transform().SetPosition(transform().position());
}

bool IsometricCameraHandler::IsPointerDown() const {
    if (!platform::Input::GetMouseButtonDown(0)) return false;
    return platform::ui::EventSystem::current() == nullptr || !platform::Input::IsPointerOverUi();
}

// A release over UI counts too, so a drag that ends there does not keep running.
bool IsometricCameraHandler::IsPointerUp() const { return platform::Input::GetMouseButtonUp(0); }

platform::Vector3 IsometricCameraHandler::GetWorldPointer() const {
    platform::Camera* c = cam.Get();
    const float size = c ? c->orthographicSize() : cameraSize;
    const float aspect = c ? c->aspect() : 1.0f;
    const platform::Vector2 pointer = platform::Input::mousePosition();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    if (w <= 0 || h <= 0) return platform::Vector3::zero();
    // With size 5, aspect 2 and a 2000 by 1000 screen, pointer (500, 500) gives (5, 5). The
    // camera's position plays no part, so moving the view does not disturb a drag.
    return {pointer.x / w * 2.0f * size * aspect, 2.0f * size * pointer.y / h, 0};
}

void IsometricCameraHandler::Describe(platform::json::RecordBuilder<IsometricCameraHandler>& record) {
    // The class is abstract, since OnInit is pure virtual, so it is described without a factory.
    record.Base<platform::Component>().NoFactory().Field("cameraSize", &IsometricCameraHandler::cameraSize);
}

}  // namespace vantor::core
