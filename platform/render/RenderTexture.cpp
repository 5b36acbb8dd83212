/*
 * Keeps the target's pixels in ordinary memory as an image with its top row first, and cuts
 * rectangles out of it. Callers give rectangles from the lower-left corner, so both read methods
 * check the rect with CheckedRect and then flip its rows. The active target is one pointer shared
 * by the whole program.
 */
#include "platform/render/RenderTexture.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/Errors.h"

namespace platform {

namespace {
// Not owned: whoever sets a texture active must keep it alive, or reset this, for as long as it
// may be used.
RenderTexture* activeTexture = nullptr;

gfx::Image Blank(int w, int h) {
    if (w < 1 || h < 1 || w > gfx::Image::MaxDimension || h > gfx::Image::MaxDimension)
        throw ArgumentException("A render texture of " + std::to_string(w) + "x" + std::to_string(h) +
                                " pixels cannot be made");
    return gfx::Image(w, h, Color32{0, 0, 0, 255});
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(width), height_(height), depth_(depth), pixels_(Blank(width, height)) {}

void RenderTexture::SetPixels(gfx::Image image) {
    // Checked before the move, so a picture of the wrong size leaves the old contents in place.
    // The read methods index by width_ and height_ and rely on this match.
    if (image.Width() != width_ || image.Height() != height_)
        throw ArgumentException("A " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                                " picture does not fit a " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " render texture");
    pixels_ = std::move(image);
}

namespace {
struct PixelRect {
    int x, y, w, h;
};
PixelRect CheckedRect(const Rect& rect, int width, int height) {
    const float fx = std::floor(rect.x), fy = std::floor(rect.y);
    const float fw = std::floor(rect.width), fh = std::floor(rect.height);
    // Position and size are each rounded down first: x 1.9 with width 10.9 reads 10 pixels from
    // column 1. The negated test also rejects NaN, and the conversion to int comes after it, when
    // the values are known to fit.
    if (!(fx >= 0 && fy >= 0 && fw >= 1 && fh >= 1 && fx + fw <= float(width) && fy + fh <= float(height)))
        throw ArgumentException("The rect to read is outside the " + std::to_string(width) + "x" +
                                std::to_string(height) + " render texture");
    return {int(fx), int(fy), int(fw), int(fh)};
}
}  // namespace

gfx::Image RenderTexture::ReadPixels(const Rect& rect) const {
    const auto [x, y, w, h] = CheckedRect(rect, width_, height_);
    gfx::Image out(w, h);
    // Lower-left origin: the rect's top row is texture row height - (y + h).
    const int top = height_ - (y + h);
    for (int row = 0; row < h; ++row)
        std::memcpy(&out.Pixels()[size_t(row) * size_t(w) * 4],
                    &pixels_.Pixels()[(size_t(top + row) * size_t(width_) + size_t(x)) * 4], size_t(w) * 4);
    return out;
}

void RenderTexture::ReadPixelsRgb24(const Rect& rect, std::vector<uint8_t>& out) const {
    const auto [x, y, w, h] = CheckedRect(rect, width_, height_);
    // The rect was checked first, so one that does not fit throws with `out` untouched.
    out.resize(size_t(w) * size_t(h) * 3);
    const int top = height_ - (y + h);
    uint8_t* to = out.data();
    for (int row = 0; row < h; ++row) {
        // Found anew for each row, which skips the pixels left and right of the rect; alpha is
        // dropped below.
        const uint8_t* from = &pixels_.Pixels()[(size_t(top + row) * size_t(width_) + size_t(x)) * 4];
        for (int i = 0; i < w; ++i, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

RenderTexture* RenderTexture::active() { return activeTexture; }
void RenderTexture::SetActive(RenderTexture* texture) { activeTexture = texture; }

}  // namespace platform
