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
    // outlive the renderer. An opaque target (a stand-in for the screen) reads back with alpha 255
    // everywhere; a transparent one keeps the alpha that drawing leaves (render textures drawn
    // over something else later).
    OffscreenRenderer(int width, int height, FontCache& fonts, bool transparent = false);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Transparent() const;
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
