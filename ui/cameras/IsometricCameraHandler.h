#pragma once
// The base of the 2D camera handlers: binds the main camera when enabled, sets its orthographic
// size once the App's modules are initialised, and makes it follow this object in the late step
// (subclasses move the object). Pointer input is the primary button; a press over UI does not
// count. Times are scaled game time.
#include <string_view>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"

namespace vantor::core {

class IsometricCameraHandler : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "Vantor.Core.IsometricCameraHandler";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<IsometricCameraHandler>& record);
    float cameraSize = 5;

    void OnEnable() override;
    void LateUpdate() override;
    void UpdateBounds();

    bool IsPointerDown() const;
    bool IsPointerUp() const;
    // The pointer in world units from the view's lower-left corner (only differences are used).
    platform::Vector3 GetWorldPointer() const;

    platform::Camera* Cam() const { return cam.Get(); }
    const platform::Bounds& CameraBounds() const { return cameraBounds; }
    bool Dragging() const { return dragging; }

protected:
    virtual void OnInit() = 0;

    platform::Ref<platform::Camera> cam;
    std::optional<platform::Vector3> defaultPos;
    bool dragging = false;
    bool pointerDown = false;
    platform::Bounds cameraBounds;
};

}  // namespace vantor::core
