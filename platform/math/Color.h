/*
 * Holds a colour as four floats, nominally 0 to 1, or as four bytes, and converts between the two
 * and hex text. Float arithmetic does not clamp, so channels can leave that range until
 * Color32::From clamps and rounds them. ToHex goes through the byte form, while TryParseHex builds
 * floats straight from the digits.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Mathf.h"

namespace platform {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white() * 0.5f is mid grey at half opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // "RRGGBB" or "RRGGBBAA" upper-case hex of the 8-bit channels.
    std::string ToHex(bool withAlpha = false) const;
    // Parses "#RGB", "#RRGGBB", "#RRGGBBAA" (the '#' optional); false when malformed.
    static bool TryParseHex(std::string_view text, Color& out);
    std::string ToString() const;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    // Dividing by 255 maps the byte ends exactly to 0 and 1. From reverses it by rounding: 128
    // becomes about 0.502 and returns as 128.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace platform
