#pragma once
// The root canvas of a window layer. Windows are parented to its LayoutRect: the safe-area rect
// when one is set, else the canvas's own rect. ApplySafeArea fits the safe-area rect's anchors to
// the screen's safe area.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "ui/windows/CanvasType.h"
#include "ui/windows/IRootCanvas.h"

namespace platform::ui {
class RectTransform;
}

namespace vantor::core {

class RootCanvas : public platform::Component, public IRootCanvas {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.RootCanvas";
    static constexpr std::string_view kModuleName = "Vantor.Core";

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

    void OnEnable() override { ApplySafeArea(); }

    float planeDistance = 10;
    CanvasType type = CanvasType::Window;
    platform::Ref<platform::ui::RectTransform> safeAreaRect;

    // The screen's safe area (whole screen unless the device reports a notch).
    static platform::Rect ScreenSafeArea();
    static void SetScreenSafeArea(platform::Rect area);

private:
    float screenToWorldSpaceRatio = 0;
    platform::Ref<platform::ui::Canvas> canvas;
    platform::Ref<platform::ui::RectTransform> layoutRect;
};

}  // namespace vantor::core
