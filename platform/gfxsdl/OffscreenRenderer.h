#pragma once
// Draws draw lists into an image in memory with SDL's software renderer. Needs no display and no
// video driver, and gives the same bytes for the same draw list on every run.
#include <memory>

#include "platform/gfx/IRenderer.h"
#include "platform/gfx/Image.h"
#include "platform/gfxsdl/FontCache.h"

namespace platform::gfx {

class OffscreenRenderer : public IRenderer {
public:
    // ArgumentException for a side below 1 or above Image::MaxDimension. The font cache must
    // outlive the renderer.
    OffscreenRenderer(int width, int height, FontCache& fonts);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int Width() const override;
    int Height() const override;
    // Each frame starts cleared to opaque black.
    void Render(const DrawList& list, const TextureRegistry& textures) override;
    // The last frame as RGBA, rows from the top (opaque black before the first frame).
    Image ReadPixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
