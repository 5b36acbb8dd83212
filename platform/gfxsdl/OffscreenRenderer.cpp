/*
 * Owns a surface in memory, a software renderer that draws into it and a painter that draws
 * through that renderer. Render hands the draw list to the painter at the full size of the
 * surface, and ReadPixels copies the result out as an Image. Glyph and texture copies stay in the
 * painter from frame to frame.
 */
#include "platform/gfxsdl/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/gfxsdl/SdlPainter.h"
#include "platform/gfxsdl/SdlSupport.h"

namespace platform::gfx {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<detail::SdlPainter> painter;
    bool transparent = false;

    ~Impl() {
        // The order matters: the painter destroys textures that belong to the renderer, and the
        // renderer draws into the surface. The null checks let a constructor that threw halfway
        // release just what it had made.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height, FontCache& fonts, bool transparent)
    : impl_(std::make_unique<Impl>()) {
    if (width < 1 || height < 1 || width > Image::MaxDimension || height > Image::MaxDimension)
        throw ArgumentException(Format("Offscreen size must be within 1..{0} per side, got {1}x{2}",
                                       Image::MaxDimension, width, height));
    impl_->transparent = transparent;
    // The opaque format has no alpha channel, so blending cannot leave partly transparent pixels
    // in it.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                    transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!impl_->surface) throw Exception(detail::SdlError("Cannot create an offscreen surface"));
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) throw Exception(detail::SdlError("Cannot create a software renderer"));
    impl_->painter = std::make_unique<detail::SdlPainter>(impl_->renderer, fonts);
    // Gives ReadPixels a defined picture before the first Render.
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Transparent() const { return impl_->transparent; }
int OffscreenRenderer::Width() const { return impl_->surface->w; }
int OffscreenRenderer::Height() const { return impl_->surface->h; }

void OffscreenRenderer::Render(const DrawList& list, const TextureRegistry& textures) {
    impl_->painter->Paint(list, textures, Width(), Height());
    // SDL may hold draw calls back in a queue; this carries them out so the surface is up to date
    // on return.
    SDL_RenderFlush(impl_->renderer);
}

Image OffscreenRenderer::ReadPixels() const {
    Image image(Width(), Height());
    // RGBA32 means the byte order R, G, B, A on any machine, and rows are packed at 4 bytes a
    // pixel.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), Width() * 4) != 0)
        throw Exception(detail::SdlError("Cannot read back the offscreen frame"));
    return image;
}

}  // namespace platform::gfx
