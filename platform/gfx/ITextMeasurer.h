#pragma once
// What text layout needs to know about fonts. The SDL back end's FontCache answers from the real
// font files; FixedTextMeasurer answers from simple proportions for tests that link no SDL.
#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {

struct FontMetrics {
    float ascent = 0;      // baseline to the top of the font box, pixels
    float descent = 0;     // baseline to the bottom of the font box, pixels (positive)
    float lineHeight = 0;  // distance from one baseline to the next, pixels
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Throw ArgumentException for an unknown face or a size below 1.
    virtual FontMetrics Metrics(const FontSpec& font) = 0;
    // Horizontal pen movement of one character, pixels.
    virtual float Advance(const FontSpec& font, char32_t codepoint) = 0;
    // Extra pen movement between two neighbouring characters of the same font (usually <= 0).
    virtual float Kerning(const FontSpec& font, char32_t previous, char32_t next) = 0;
};

}  // namespace platform::gfx
