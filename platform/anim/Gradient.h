#pragma once
// A colour ramp over 0..1: colour keys give red, green and blue, alpha keys give alpha, each
// evaluated on its own. Blend mode interpolates linearly between neighbouring keys; fixed mode holds
// each key's value over the span that ends at it (a time between two keys gets the later key).
// Before the first key and after the last one the end keys hold.
#include <vector>

#include "platform/math/Color.h"

namespace platform {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    // A new gradient is opaque white: white at 0 and 1, alpha 1 at 0 and 1.
    std::vector<GradientColorKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    GradientMode mode = GradientMode::Blend;

    // Replaces both key lists, each sorted by time. Key times are clamped into 0..1.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    // The colour at time (clamped into 0..1). Without colour keys the colour is white, without
    // alpha keys the alpha is 1.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;
};

}  // namespace platform
