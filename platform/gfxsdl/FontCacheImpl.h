#pragma once
// Internal to this folder: the SDL2_ttf side of FontCache, used by the painter to draw glyphs.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/gfxsdl/FontCache.h"

namespace platform::gfx {

struct FontCache::Impl {
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::string file;        // the face file the style was opened from
        int syntheticStyle = 0;  // the TTF_STYLE_* flags SDL2_ttf adds (when the face has no such file)
        FontMetrics metrics;
        std::unordered_map<char32_t, float> advances;
    };
    using Key = std::tuple<std::string, int, int>;

    std::map<std::string, FontFaceFiles> faces;
    std::map<Key, OpenFont> fonts;

    ~Impl();
    // Opens (once) the font for a fontSpec; throws as FontCache::Metrics does.
    OpenFont& Open(const FontSpec& fontSpec);
    // A white glyph with coverage in alpha, or null when the font has nothing to draw (a space).
    // Also returns the glyph's left bearing (pixels to move the surface left when negative).
    SDL_Surface* RenderGlyph(const FontSpec& fontSpec, char32_t codepoint, int& leftShift);
};

}  // namespace platform::gfx
