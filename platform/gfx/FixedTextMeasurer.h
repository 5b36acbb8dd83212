#pragma once
// A font-free measurer for tests: every character advances size * 0.5 (a space size * 0.25),
// bold adds 10 %, italic changes nothing; ascent = size, descent = size / 4, line height =
// size * 1.25; no kerning. Any face name is accepted.
#include "platform/gfx/ITextMeasurer.h"

namespace platform::gfx {

class FixedTextMeasurer : public ITextMeasurer {
public:
    FontMetrics Metrics(const FontSpec& font) override;
    float Advance(const FontSpec& font, char32_t codepoint) override;
    float Kerning(const FontSpec& font, char32_t previous, char32_t next) override;
};

}  // namespace platform::gfx
