/*
 * Derives text metrics from the pixel size and the bold flag alone, which makes layout results
 * easy to work out by hand. Metrics and Advance reject a size below 1 first, while Kerning answers
 * 0 unchecked.
 */
#include "platform/gfx/FixedTextMeasurer.h"

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx {

namespace {
void CheckSize(const FontSpec& font) {
    if (font.size < 1) throw ArgumentException(Format("Font size must be at least 1, got {0}", font.size));
}
}  // namespace

FontMetrics FixedTextMeasurer::Metrics(const FontSpec& font) {
    CheckSize(font);
    const float s = float(font.size);
    return {s, s * 0.25f, s * 1.25f};
}

float FixedTextMeasurer::Advance(const FontSpec& font, char32_t codepoint) {
    CheckSize(font);
    const float s = float(font.size);
    // At size 20 a letter advances 10, a space 5 and a bold letter 11.
    float a = codepoint == U' ' ? s * 0.25f : s * 0.5f;
    if (codepoint == U'\n') a = 0;
    return HasStyle(font.style, FontStyle::Bold) ? a * 1.1f : a;
}

float FixedTextMeasurer::Kerning(const FontSpec&, char32_t, char32_t) { return 0; }

}  // namespace platform::gfx
