/*
 * Turns a screen size into a scale factor and remembers the last inputs with their answer. The
 * settings are public fields without setters, so nothing can signal a change; ComputeScaleFactor
 * compares all inputs on each call instead and runs Compute when one differs.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>
#include <cstring>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"

namespace platform::ui {

namespace {
bool Usable(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    // The last answer, while every input is bitwise the same (the logarithms and the power are the
    // cost; canvases ask at every raycast and drawing pass).
    const Inputs inputs{uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight, screen};
    // Comparing bytes lets a NaN setting match itself, where == would recompute every time. 0 and
    // -0 count as different, which costs only a recomputation.
    if (lastValid_ && std::memcmp(&inputs, &last_, sizeof inputs) == 0) return lastResult_;
    const float result = Compute(screen);
    last_ = inputs;
    lastResult_ = result;
    lastValid_ = true;
    return result;
}

float CanvasScaler::Compute(Vector2 screen) const {
    float result = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        result = scaleFactor;
    } else {
        if (!Usable(referenceResolution.x) || !Usable(referenceResolution.y) || !Usable(screen.x) ||
            !Usable(screen.y))
            return 1;
        float logWidth = std::log2(screen.x / referenceResolution.x);
        float logHeight = std::log2(screen.y / referenceResolution.y);
        float match = Mathf::Clamp01(matchWidthOrHeight);
        // With reference 800x600 and screen 1600x600 the logarithms are 1 and 0; match 0.5 gives
        // 2^0.5, about 1.41.
        result = std::pow(2.0f, Mathf::LerpUnclamped(logWidth, logHeight, match));
    }
    // Catches a zero, negative or NaN scaleFactor as well as a power that overflowed or sank to 0.
    return Usable(result) ? result : 1.0f;
}

void CanvasScaler::Describe(json::RecordBuilder<CanvasScaler>& record) {
    using namespace platform::json;
    record.Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution, WriteVector2, ReadVector2)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace platform::ui
