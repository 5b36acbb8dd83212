#pragma once
// An RGBA picture in memory: 8 bits per channel, rows from the top, no padding
// (pixels[(y * width + x) * 4 + 0..3] = r, g, b, a).
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"

namespace platform::gfx {

class Image {
public:
    // Largest width or height accepted (also the bound on decoded pictures).
    static constexpr int MaxDimension = 16384;

    Image() = default;
    // A width x height picture filled with one colour. Throws ArgumentException for a negative
    // size or a side above MaxDimension.
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});
    // Takes ownership of RGBA bytes; throws ArgumentException when the count is not width*height*4.
    Image(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

    // Throws ArgumentOutOfRangeException outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    bool operator==(const Image&) const = default;

private:
    size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform::gfx
