#pragma once
// Scales a root canvas to the screen. ConstantPixelSize: the fixed scaleFactor. ScaleWithScreenSize:
// the reference resolution is matched by width (match 0), by height (match 1) or in between,
// interpolated in log space (a screen twice as wide and as high as the reference gives 2).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class CanvasScaler : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.CanvasScaler";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize only; values that are not positive and finite count as 1.
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 = match width, 1 = match height (clamped to 0..1).
    float matchWidthOrHeight = 0;

    // The factor for a screen of this size (always positive and finite; 1 when it cannot be had).
    float ComputeScaleFactor(Vector2 screen) const;
};

}  // namespace platform::ui
