/*
 * Keeps a picture as one flat byte vector whose length the sized constructors tie to width and
 * height through ByteCount. Pixel access goes through Offset, which checks against the stored
 * sides and not the vector, so code that writes through Pixels() must leave its length alone.
 */
#include "platform/gfx/Image.h"

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx {

namespace {

size_t ByteCount(int width, int height) {
    if (width < 0 || height < 0)
        throw ArgumentException(Format("Image size must not be negative: {0}x{1}", width, height));
    if (width > Image::MaxDimension || height > Image::MaxDimension)
        throw ArgumentException(Format("Image size too large: {0}x{1} (at most {2} per side)", width, height,
                                       Image::MaxDimension));
    // The largest result is 16384 * 16384 * 4 = 1073741824 bytes, which fits even a 32-bit size_t.
    return size_t(width) * size_t(height) * 4;
}

}  // namespace

Image::Image(int width, int height, Color32 fill) : width_(width), height_(height) {
    pixels_.resize(ByteCount(width, height));
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Image::Image(int width, int height, std::vector<uint8_t> rgba) : width_(width), height_(height) {
    // ByteCount checks the sides first, so a bad size is reported as such and not as a wrong byte
    // count.
    if (rgba.size() != ByteCount(width, height))
        throw ArgumentException(Format("Image of {0}x{1} needs {2} bytes, got {3}", width, height,
                                       ByteCount(width, height), rgba.size()));
    pixels_ = std::move(rgba);
}

size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw ArgumentOutOfRangeException(
            Format("Pixel ({0}, {1}) is outside the {2}x{3} image", x, y, width_, height_));
    // In a picture 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

Color32 Image::GetPixel(int x, int y) const {
    const size_t o = Offset(x, y);
    return {pixels_[o], pixels_[o + 1], pixels_[o + 2], pixels_[o + 3]};
}

void Image::SetPixel(int x, int y, Color32 color) {
    const size_t o = Offset(x, y);
    pixels_[o] = color.r;
    pixels_[o + 1] = color.g;
    pixels_[o + 2] = color.b;
    pixels_[o + 3] = color.a;
}

}  // namespace platform::gfx
