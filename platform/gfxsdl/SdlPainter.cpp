/*
 * Replays a draw list on an SDL renderer, one command at a time in list order, so later commands
 * cover earlier ones. Pictures and glyphs are turned into SDL textures on first use and kept
 * between frames: pictures are uploaded again when their registry version changes, glyphs are kept
 * per font and character. Clips form a stack in which each rectangle is cut to the one below it.
 * Bad numbers, unknown textures and fonts that cannot be opened cost only the drawing concerned,
 * not the frame.
 */
#include "platform/gfxsdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/gfxsdl/FontCacheImpl.h"
#include "platform/gfxsdl/SdlSupport.h"

namespace platform::gfx::detail {

namespace {

// Glyph textures kept per renderer before the cache starts over.
constexpr size_t kMaxCachedGlyphs = 8192;

SDL_Color ToSdl(Color32 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Pixel bounds of a rect: every pixel whose centre lies inside it.
SDL_Rect PixelBounds(const Rect& r) {
    // The min and max allow for negative extents. With x 10.4 and width 5.2 the edges round to 10
    // and 16, which is 6 pixels with centres from 10.5 to 15.5.
    const float x0 = std::round(std::min(r.x, r.x + r.width));
    const float y0 = std::round(std::min(r.y, r.y + r.height));
    const float x1 = std::round(std::max(r.x, r.x + r.width));
    const float y1 = std::round(std::max(r.y, r.y + r.height));
    // Converting a float outside the range of int is undefined, so it is limited first. The bounds
    // also keep the subtractions below within int.
    auto clampInt = [](float v) { return int(std::clamp(v, -1e8f, 1e8f)); };
    return SDL_Rect{clampInt(x0), clampInt(y0), clampInt(x1) - clampInt(x0), clampInt(y1) - clampInt(y0)};
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool FiniteVertex(const Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv.x) &&
           std::isfinite(v.uv.y);
}

}  // namespace

// Neither is owned, and the renderer must still exist when the painter is destroyed, since the
// textures belong to it.
SdlPainter::SdlPainter(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

SdlPainter::~SdlPainter() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    // A glyph entry may have no texture, as for a space.
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
}

const SdlPainter::CachedTexture* SdlPainter::TextureFor(TextureId id, const TextureRegistry& textures) {
    const Image* image = textures.Find(id);
    if (!image) {
        // insert reports true only for a new id, which gives one warning per id instead of one per
        // frame.
        if (warnedMissing_.insert(id).second) Log::Warning(Format("Drawing with an unknown texture id: {0}", id));
        return nullptr;
    }
    const uint64_t version = textures.Version(id);
    // Makes an empty entry for a new id. If the texture then cannot be created, the entry is
    // erased again, so other code can count on each stored texture being real.
    CachedTexture& cached = textures_[id];
    const SDL_ScaleMode scale =
        textures.Filter(id) == TextureFilter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (cached.texture && cached.version == version) {
        // Set even when the pixels are current, because SetFilter does not change the version.
        SDL_SetTextureScaleMode(cached.texture, scale);
        return &cached;
    }
    // Only a new size needs a new texture; a changed picture of the same size is uploaded into the
    // existing one.
    if (cached.texture && (cached.width != image->Width() || cached.height != image->Height())) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->Width(),
                                           image->Height());
        if (!cached.texture) {
            textures_.erase(id);
            throw Exception(SdlError(Format("Cannot create a {0}x{1} texture", image->Width(), image->Height())));
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(cached.texture, scale);
    SDL_UpdateTexture(cached.texture, nullptr, image->Pixels().data(), image->Width() * 4);
    // Recorded after the upload, so the next draw with the same version skips it.
    cached.version = version;
    cached.width = image->Width();
    cached.height = image->Height();
    return &cached;
}

// Use the returned reference before the next call: a new glyph can empty the whole cache once it
// is full.
const SdlPainter::CachedGlyph& SdlPainter::GlyphFor(const FontSpec& font, char32_t codepoint) {
    const GlyphKey key{font.face, font.size, int(font.style), codepoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Everything goes at once, with no record of which glyphs were used last. Those still needed
    // are rendered again on their next use.
    if (glyphs_.size() >= kMaxCachedGlyphs) {
        for (auto& [k, g] : glyphs_)
            if (g.texture) SDL_DestroyTexture(g.texture);
        glyphs_.clear();
    }
    CachedGlyph glyph;
    SDL_Surface* surface = fonts_.GetImpl().RenderGlyph(font, codepoint, glyph.leftShift);
    if (surface) {
        glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        glyph.width = surface->w;
        glyph.height = surface->h;
        SDL_FreeSurface(surface);
        if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    }
    // Glyphs without a picture are stored too, so a space is not sent to the font again for each
    // draw.
    return glyphs_[key] = glyph;
}

// Runs at the start of each Paint, so the texture of an id removed from the registry lives until
// the next frame at the latest drawn here.
void SdlPainter::DropUnusedTextures(const TextureRegistry& textures) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!textures.Contains(it->first)) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlPainter::Paint(const DrawList& list, const TextureRegistry& textures, int width, int height) {
    DropUnusedTextures(textures);
    // An exception in an earlier call may have left a clip set.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A list that starts with its own clear needs no clear to black before it.
    if (list.Commands().empty() || !std::holds_alternative<ClearCommand>(list.Commands().front())) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // The size serves as the outermost clip, so the first pushed rectangle is cut to the target.
    const SDL_Rect full{0, 0, width, height};
    std::vector<SDL_Rect> clips;
    bool clippedAway = false;
    auto applyClip = [&] {
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clippedAway = false;
        } else {
            // An empty clip is not passed to SDL. The flag makes the loop skip drawing commands
            // instead, until a pop or an empty stack brings back a visible area.
            clippedAway = clips.back().w <= 0 || clips.back().h <= 0;
            if (!clippedAway) SDL_RenderSetClipRect(renderer_, &clips.back());
        }
    };

    std::vector<SDL_Vertex> vertices;
    for (const DrawCommand& command : list.Commands()) {
        if (const auto* c = std::get_if<ClearCommand>(&command)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c->color.r, c->color.g, c->color.b, c->color.a);
            // A clear covers the whole target whatever clip is active, and it also works while
            // drawing is clipped away. The blend mode and clip are put back afterwards for the
            // commands that follow.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderClear(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            applyClip();
        } else if (const auto* clip = std::get_if<PushClipCommand>(&command)) {
            // Inside a clip of 100x100 at the origin, a push of 50x50 at (80, 80) leaves 20x20 at
            // (80, 80).
            const SDL_Rect outer = clips.empty() ? full : clips.back();
            SDL_Rect inner{0, 0, 0, 0};
            if (Finite(clip->rect)) {
                const SDL_Rect wanted = PixelBounds(clip->rect);
                if (!SDL_IntersectRect(&outer, &wanted, &inner)) inner = SDL_Rect{0, 0, 0, 0};
            }
            // Pushed even when empty or made from bad numbers, so that the matching pop removes
            // this entry and not an outer one.
            clips.push_back(inner);
            applyClip();
        } else if (std::holds_alternative<PopClipCommand>(command)) {
            // A pop without a push is ignored.
            if (!clips.empty()) clips.pop_back();
            applyClip();
        } else if (clippedAway) {
            // Placed after the clear and clip branches, so pushes and pops are still counted while
            // nothing is visible.
            continue;
        } else if (const auto* tris = std::get_if<TrianglesCommand>(&command)) {
            // Stays null for an unknown id too, and the triangles are then drawn in their vertex
            // colours alone.
            SDL_Texture* texture = nullptr;
            if (tris->texture != NoTexture)
                if (const CachedTexture* t = TextureFor(tris->texture, textures)) texture = t->texture;
            // A triangle with a corner at infinity or NaN (a point behind a camera, say) is left out.
            vertices.clear();
            // Takes whole triples only: of 7 vertices, those at 0 to 5 are used and the last is
            // dropped.
            for (size_t i = 0; i + 2 < tris->vertices.size(); i += 3) {
                const Vertex* tri = &tris->vertices[i];
                if (!FiniteVertex(tri[0]) || !FiniteVertex(tri[1]) || !FiniteVertex(tri[2])) continue;
                for (int k = 0; k < 3; ++k)
                    vertices.push_back(SDL_Vertex{{tri[k].position.x, tri[k].position.y}, ToSdl(tri[k].color),
                                                  {tri[k].uv.x, tri[k].uv.y}});
            }
            if (vertices.empty()) continue;
            // Without an index list, SDL takes each three vertices in turn as a triangle.
            SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), nullptr, 0);
        } else if (const auto* quad = std::get_if<QuadCommand>(&command)) {
            if (!Finite(quad->rect)) continue;
            const CachedTexture* t = quad->texture != NoTexture ? TextureFor(quad->texture, textures) : nullptr;
            const SDL_FRect dst{quad->rect.x, quad->rect.y, quad->rect.width, quad->rect.height};
            // Reached for a plain quad and for an unknown texture id alike; both are filled with
            // the tint.
            if (!t) {
                SDL_SetRenderDrawColor(renderer_, quad->tint.r, quad->tint.g, quad->tint.b, quad->tint.a);
                SDL_RenderFillRectF(renderer_, &dst);
                continue;
            }
            // uv with a negative extent mirrors the picture on that axis.
            int flip = SDL_FLIP_NONE;
            float u0 = quad->uv.x, v0 = quad->uv.y, u1 = quad->uv.x + quad->uv.width, v1 = quad->uv.y + quad->uv.height;
            // With uv.x 1 and width -1 the edges are 1 and 0. They swap to 0 and 1, and the flip
            // draws that same area mirrored.
            if (u1 < u0) std::swap(u0, u1), flip |= SDL_FLIP_HORIZONTAL;
            if (v1 < v0) std::swap(v0, v1), flip |= SDL_FLIP_VERTICAL;
            // Turns fractions of the picture into pixels: 0.25 to 0.75 of a picture 64 wide is 16
            // to 48, so 32 pixels.
            const SDL_Rect src = PixelBounds(Rect(u0 * float(t->width), v0 * float(t->height),
                                                  (u1 - u0) * float(t->width), (v1 - v0) * float(t->height)));
            // The tint stays on the shared texture after the draw, so each quad sets its own.
            SDL_SetTextureColorMod(t->texture, quad->tint.r, quad->tint.g, quad->tint.b);
            SDL_SetTextureAlphaMod(t->texture, quad->tint.a);
            SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        } else if (const auto* run = std::get_if<GlyphRunCommand>(&command)) {
            // A run in a font that cannot be opened is left out, with one warning per font.
            try {
                // The result is not needed. The call opens the font here, so a failure is caught
                // before any glyph of the run is drawn.
                fonts_.Metrics(run->font);
            } catch (const Exception& e) {
                if (warnedFonts_.insert({run->font.face, run->font.size, int(run->font.style)}).second)
                    Log::Warning(Format("Drawing text without its font: {0}", e.Message()));
                continue;
            }
            for (const PlacedGlyph& g : run->glyphs) {
                if (!std::isfinite(g.position.x) || !std::isfinite(g.position.y)) continue;
                const CachedGlyph& glyph = GlyphFor(run->font, g.codepoint);
                if (!glyph.texture) continue;
                SDL_SetTextureColorMod(glyph.texture, run->color.r, run->color.g, run->color.b);
                SDL_SetTextureAlphaMod(glyph.texture, run->color.a);
                // Whole pixels keep the glyph from being resampled. At x 12.6 with a shift of -2
                // it lands on 13 - 2 = 11.
                const SDL_FRect dst{std::round(g.position.x) + float(glyph.leftShift), std::round(g.position.y),
                                    float(glyph.width), float(glyph.height)};
                SDL_RenderCopyF(renderer_, glyph.texture, nullptr, &dst);
            }
        }
    }
    // Leaves the renderer unclipped even when the list pushed more clips than it popped.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace platform::gfx::detail
