#pragma once
// Plain value types shared by draw lists, text layout and the drawing back ends.
//
// Coordinates: everything in this folder is in PIXELS of the target, origin at the TOP-LEFT,
// x to the right and y DOWN. A Rect used here names its top-left corner in (x, y) and grows
// right and down. The UI and 3D layers (whose y points up) convert before they draw.
#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform::gfx {

// A texture in a TextureRegistry; 0 means "no texture" (plain colour).
using TextureId = uint32_t;
inline constexpr TextureId NoTexture = 0;

// How a texture is sampled when drawn larger or smaller than its pixels.
enum class TextureFilter : uint8_t { Point = 0, Bilinear = 1 };

enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) { return FontStyle(uint8_t(a) | uint8_t(b)); }
constexpr bool HasStyle(FontStyle s, FontStyle flag) { return (uint8_t(s) & uint8_t(flag)) == uint8_t(flag); }

// A font as the drawing layer knows it: a face name registered with the font back end, a pixel
// size (the height of the em square in pixels) and a style.
struct FontSpec {
    std::string face = "DejaVuSans";
    int size = 16;
    FontStyle style = FontStyle::Regular;
    bool operator==(const FontSpec&) const = default;
};

// One corner of a triangle: position in target pixels (y down), colour, texture coordinates
// (0..1 across the texture, v down; ignored without a texture).
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// One character of a glyph run: its code point and the top-left corner of its font box
// (the line's baseline minus the font's ascent) in target pixels.
struct PlacedGlyph {
    char32_t codepoint = 0;
    Vector2 position;
};

// Border widths of a nine-slice picture in texture pixels: the corners keep their size, the edges
// stretch along one axis and the centre along both.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SliceBorder&) const = default;
};

}  // namespace platform::gfx
