#pragma once
// Scales a root canvas to the screen. ConstantPixelSize: the fixed scaleFactor. ScaleWithScreenSize:
// the reference resolution is matched by width (match 0), by height (match 1) or in between,
// interpolated in log space (a screen twice as wide and as high as the reference gives 2).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class CanvasScaler : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.CanvasScaler";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<CanvasScaler>& record);

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize only; values that are not positive and finite count as 1.
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 = match width, 1 = match height (clamped to 0..1).
    float matchWidthOrHeight = 0;

    // The factor for a screen of this size (always positive and finite; 1 when it cannot be had).
    float ComputeScaleFactor(Vector2 screen) const;

private:
    // Everything the factor depends on, compared bitwise (no padding between the members).
    struct Inputs {
        ScaleMode mode;
        float factor;
        Vector2 reference;
        float match;
        Vector2 screen;
    };
    static_assert(sizeof(Inputs) == 7 * sizeof(float), "compared bitwise: no padding");
    float Compute(Vector2 screen) const;

    mutable Inputs last_{};
    mutable float lastResult_ = 1;
    mutable bool lastValid_ = false;
};

}  // namespace platform::ui
