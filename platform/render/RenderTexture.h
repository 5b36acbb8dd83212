#pragma once
// An off-screen target a camera can draw into (Camera::SetTargetTexture, then Camera::Render),
// and whose pixels can be read back and encoded (gfxsdl's ImageCodec). The pixels are RGBA, rows
// from the top, opaque black until something is drawn.
#include <cstdint>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/math/Rect.h"

namespace platform {

class RenderTexture {
public:
    // ArgumentException for a side below 1 or above gfx::Image::MaxDimension.
    RenderTexture(int width, int height, int depth = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }

    const gfx::Image& pixels() const { return pixels_; }
    // Replaces the contents (what a camera drew); ArgumentException for another size.
    void SetPixels(gfx::Image image);
    // The part `rect` (pixels, lower-left origin as the engine reads render targets) as RGBA
    // rows from the top; ArgumentException when the rect is not inside the texture.
    gfx::Image ReadPixels(const Rect& rect) const;
    // The same part as 8-bit RGB (3 bytes a pixel, rows from the top, no padding) into `out`,
    // which is resized to fit (a caller that keeps it between reads reuses its memory).
    void ReadPixelsRgb24(const Rect& rect, std::vector<uint8_t>& out) const;

    // The engine's active render target (for reading back); null by default.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

private:
    int width_, height_, depth_;
    gfx::Image pixels_;
};

}  // namespace platform
