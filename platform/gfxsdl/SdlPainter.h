#pragma once
// Internal to this folder: draws a DrawList with an SDL renderer. Shared by the offscreen and the
// window back ends; keeps the renderer's copies of textures and glyphs.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::gfx::detail {

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, FontCache& fonts);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the target to opaque black, then draws the list in order (see IRenderer::Render).
    void Paint(const DrawList& list, const TextureRegistry& textures, int width, int height);

    size_t CachedGlyphCount() const { return glyphs_.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    struct CachedGlyph {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (a space)
        int width = 0, height = 0, leftShift = 0;
    };
    using GlyphKey = std::tuple<std::string, int, int, char32_t>;

    const CachedTexture* TextureFor(TextureId id, const TextureRegistry& textures);
    const CachedGlyph& GlyphFor(const FontSpec& font, char32_t codepoint);
    void DropUnusedTextures(const TextureRegistry& textures);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::map<TextureId, CachedTexture> textures_;
    std::map<GlyphKey, CachedGlyph> glyphs_;
    std::set<TextureId> warnedMissing_;
    std::set<std::tuple<std::string, int, int>> warnedFonts_;
};

}  // namespace platform::gfx::detail
