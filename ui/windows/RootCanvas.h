#pragma once
// The root canvas of a window layer. Windows are parented to its LayoutRect: the safe-area rect
// when one is set, else the canvas's own rect. ApplySafeArea fits the safe-area rect's anchors to
// the screen's safe area.
//
// When enabled it sets the canvas's render mode, plane distance and sorting layer "UI", binds the
// canvas's camera (the camera of the object tagged customCameraTag when useCustomCamera is set,
// else the main camera) and computes ScreenToWorldSpaceRatio, the screen pixels per world unit at
// the canvas's plane. Without a camera yet the ratio stays 0 and a wait polled every frame (the
// App's timer, or the canvas's own update without one) binds the main camera and computes the
// ratio in the first frame one exists. A custom tag that no camera bears logs a warning and falls
// back to the main camera.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"
#include "platform/ui/Canvas.h"
#include "ui/windows/CanvasType.h"
#include "ui/windows/IRootCanvas.h"

namespace platform {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace platform

namespace vantor::core {

class RootCanvas : public platform::Component, public IRootCanvas {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.RootCanvas";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<RootCanvas>& record);

    CanvasType Type() const { return type; }
    void SetType(CanvasType value) { type = value; }
    platform::ui::Canvas* GetCanvas() override;
    float ScreenToWorldSpaceRatio() const override { return screenToWorldSpaceRatio; }
    platform::ui::RectTransform* LayoutRect();

    // Nothing without a safe-area rect or with a safe area that is not a valid number.
    void ApplySafeArea();
    void ApplySafeArea(const platform::Rect& safeArea, float canvasWidth, float canvasHeight);
    // Screen pixels per world unit at the canvas's plane, given the camera's answer.
    void SetScreenToWorldSpaceRatio(float ratio) { screenToWorldSpaceRatio = ratio; }

    void OnEnable() override;
    void Update() override;

    // Screen pixels per world unit at `planeDistance` for a camera drawing a screen `screenWidth`
    // pixels wide; 0 when the camera maps the screen's width to no distance.
    static float ComputeRatio(const platform::Camera& camera, float planeDistance, float screenWidth);
    platform::Camera* BoundCamera() const;

    platform::ui::RenderMode renderMode = platform::ui::RenderMode::ScreenSpaceOverlay;
    float planeDistance = 10;
    CanvasType type = CanvasType::Window;
    platform::Ref<platform::ui::RectTransform> safeAreaRect;
    bool useCustomCamera = false;
    std::string customCameraTag;

    // The screen's safe area (whole screen unless the device reports a notch).
    static platform::Rect ScreenSafeArea();
    static void SetScreenSafeArea(platform::Rect area);

private:
    void BindCamera(platform::Camera* camera);
    void WaitForMainCamera();

    float screenToWorldSpaceRatio = 0;
    platform::Ref<platform::Camera> camera;
    bool pollingForCamera = false;  // no timer: the update looks for the main camera
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    platform::Ref<platform::ui::Canvas> canvas;
    platform::Ref<platform::ui::RectTransform> layoutRect;
};

}  // namespace vantor::core
