#pragma once
// Pictures to and from files and bytes through SDL2_image: PNG, JPG and the other formats it
// reads; PNG and JPG for writing. Works without a display, and from any thread (each call stands
// alone), so a screenshot can be encoded and written away from the main thread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"

namespace platform::gfx {

class ImageCodec {
public:
    // FormatException when the bytes are not a picture SDL2_image can read, or one larger than
    // Image::MaxDimension per side.
    static Image Decode(std::span<const uint8_t> bytes);
    // IoException when the file cannot be read; otherwise as Decode.
    static Image LoadFile(const std::string& path);

    // ArgumentException for an empty image; Exception when the encoder fails.
    static std::vector<uint8_t> EncodePng(const Image& image);
    // Quality 1..100 (clamped). JPG has no alpha: the colour is kept, the alpha dropped.
    static std::vector<uint8_t> EncodeJpg(const Image& image, int quality = 90);
    // The same from 8-bit RGB bytes (3 a pixel, rows from the top, no padding); ArgumentException
    // for an empty size or a byte count other than width * height * 3.
    static std::vector<uint8_t> EncodePngRgb24(int width, int height, std::span<const uint8_t> rgb);
    static std::vector<uint8_t> EncodeJpgRgb24(int width, int height, std::span<const uint8_t> rgb, int quality = 90);

    // Writes the encoded picture through WriteFileAtomically (platform/base/AtomicFile.h), so a
    // failed write or a crash never leaves half a file; IoException on failure.
    static void SavePng(const Image& image, const std::string& path);
    static void SaveJpg(const Image& image, const std::string& path, int quality = 90);
    static void WriteFile(const std::string& path, std::span<const uint8_t> bytes);
};

}  // namespace platform::gfx
