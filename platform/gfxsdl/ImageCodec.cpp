/*
 * Decodes picture bytes into an Image and encodes an Image or raw RGB bytes as PNG or JPG through
 * SDL2_image. Decoding first reads the size from the header, then lets the library do the work.
 * Encoding wraps the pixels in an SDL surface and saves it to a stream that grows a byte vector,
 * so finished files exist in memory before anything reaches the disk. The file methods are thin
 * layers over these byte methods.
 */
#include "platform/gfxsdl/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/AtomicFile.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/gfxsdl/SdlSupport.h"

namespace platform::gfx {

namespace {

// An SDL stream that appends to a byte vector.
struct MemoryOut {
    // Not owned: the vector must outlive the stream that writes to it.
    std::vector<uint8_t>* bytes;
    size_t position = 0;
};

Sint64 MemSize(SDL_RWops* rw) { return Sint64(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes->size()); }

Sint64 MemSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m->position) : Sint64(m->bytes->size());
    const Sint64 target = base + offset;
    // A target past the end is accepted; reads there return nothing, and a write fills the gap
    // with zeros.
    if (target < 0) return SDL_SetError("Seek before the start of a memory stream");
    m->position = size_t(target);
    return target;
}

size_t MemRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    if (size == 0 || m->position >= m->bytes->size()) return 0;
    // Only whole elements are read. With 10 bytes left, a request for 5 elements of 4 bytes gets 2
    // and moves on by 8.
    const size_t n = std::min(count, (m->bytes->size() - m->position) / size);
    std::memcpy(ptr, m->bytes->data() + m->position, n * size);
    m->position += n * size;
    return n;
}

size_t MemWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    // Grows the vector only by what sticks out. At position 96 of 100 bytes, writing 8 resizes to
    // 104; after a seek back, writing inside the existing bytes overwrites them and keeps the
    // length.
    if (m->position + n > m->bytes->size()) m->bytes->resize(m->position + n);
    std::memcpy(m->bytes->data() + m->position, ptr, n);
    m->position += n;
    return count;
}

// Frees the stream alone, as the bytes belong to the caller and are still needed.
int MemClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The stream keeps a pointer to the given object, which must stay alive until the stream is
// closed.
SDL_RWops* OpenMemoryOut(MemoryOut& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw Exception(detail::SdlError("Cannot open a memory stream"));
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = MemSize;
    rw->seek = MemSeek;
    rw->read = MemRead;
    rw->write = MemWrite;
    rw->close = MemClose;
    return rw;
}

// Shared by PNG and JPG; the save callback picks the format. It must also close the stream, which
// the callers do by passing 1 as the close argument of the IMG_Save functions.
template <typename Save>
std::vector<uint8_t> Encode(const Image& image, const char* what, Save save) {
    if (image.Empty()) throw ArgumentException(Format("Cannot encode an empty image as {0}", what));
    detail::EnsureImage();
    SDL_Surface* surface = detail::SurfaceViewOf(image);
    std::vector<uint8_t> bytes;
    MemoryOut out{&bytes};
    const int rc = save(surface, OpenMemoryOut(out));
    SDL_FreeSurface(surface);
    if (rc != 0) throw Exception(detail::SdlError(Format("Cannot encode a {0}x{1} image as {2}", image.Width(),
                                                         image.Height(), what)));
    return bytes;
}

template <typename Save>
std::vector<uint8_t> EncodeRgb24(int width, int height, std::span<const uint8_t> rgb, const char* what, Save save) {
    // Checked before the byte count below, because a negative side turned into size_t would become
    // a huge number.
    if (width < 1 || height < 1 || width > Image::MaxDimension || height > Image::MaxDimension)
        throw ArgumentException(Format("Cannot encode a {0}x{1} image as {2}", width, height, what));
    if (rgb.size() != size_t(width) * size_t(height) * 3)
        throw ArgumentException(Format("{0} bytes are not a {1}x{2} RGB image", rgb.size(), width, height));
    detail::EnsureImage();
    // The surface points at the caller's bytes without copying them, so they must stay alive until
    // it is freed. Rows have no padding: a picture 5 pixels wide has rows of 15 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) throw Exception(detail::SdlError("Cannot wrap an image"));
    std::vector<uint8_t> bytes;
    MemoryOut out{&bytes};
    const int rc = save(surface, OpenMemoryOut(out));
    SDL_FreeSurface(surface);
    if (rc != 0) throw Exception(detail::SdlError(Format("Cannot encode a {0}x{1} image as {2}", width, height, what)));
    return bytes;
}

// The size a PNG, JPEG or GIF header announces, read before decoding so that a picture claiming
// an absurd size is refused without the decoder reserving memory for it. False for other formats
// or a header too short to tell (the decoder then judges the bytes).
bool AnnouncedSize(std::span<const uint8_t> b, uint32_t& width, uint32_t& height) {
    // These readers do no bounds check, so each use needs a length test first. The bytes 0x01 0x02
    // give 1 * 256 + 2 = 258.
    auto be16 = [&](size_t i) { return uint32_t(b[i]) << 8 | b[i + 1]; };
    auto be32 = [&](size_t i) { return be16(i) << 16 | be16(i + 2); };
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 8 signature bytes are followed by the first chunk's length and type, 4 bytes each, so
    // the width starts at 16 and the height ends at 23.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
        width = be32(16);
        height = be32(20);
        return true;
    }
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        // GIF stores the low byte first: 0x40 0x01 is 64 + 256 = 320.
        width = uint32_t(b[6]) | uint32_t(b[7]) << 8;
        height = uint32_t(b[8]) | uint32_t(b[9]) << 8;
        return true;
    }
    // A JPEG has no fixed place for its size, so the segments after the two start bytes are walked
    // until a frame header turns up. Each pass moves forward by at least one byte, so the walk
    // ends even on a segment length of zero.
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) return false;
            const uint8_t marker = b[i + 1];
            if (marker == 0xFF) {  // fill byte
                // Moves by one only, since the second 0xFF may be the one that starts the real
                // marker.
                ++i;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
                i += 2;
                continue;
            }
            if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame header
            const size_t length = be16(i + 2);
            // The range holds the frame headers except for three codes: 0xC4 and 0xCC carry coding
            // tables and 0xC8 is reserved.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame && i + 9 <= b.size()) {
                // After the marker, the length and one precision byte come the height and then the
                // width, 2 bytes each.
                height = be16(i + 5);
                width = be16(i + 7);
                return true;
            }
            // The length counts its own 2 bytes but not the 2 of the marker. A segment at 2 with
            // length 16 puts the next marker at 20.
            i += 2 + length;
        }
    }
    return false;
}

}  // namespace

Image ImageCodec::Decode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) throw FormatException("Cannot decode a picture from no bytes");
    uint32_t width = 0, height = 0;
    if (AnnouncedSize(bytes, width, height) && (width > uint32_t(Image::MaxDimension) || height > uint32_t(Image::MaxDimension)))
        throw FormatException(Format("Picture too large: {0}x{1} (at most {2} per side)", width, height,
                                     Image::MaxDimension));
    detail::EnsureImage();
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(std::min<size_t>(bytes.size(), size_t(INT32_MAX))));
    if (!in) throw Exception(detail::SdlError("Cannot open a memory stream"));
    // The 1 makes SDL2_image close the input stream, also when loading fails, so there is nothing
    // more to close here.
    SDL_Surface* surface = IMG_Load_RW(in, 1);
    if (!surface) throw FormatException(detail::SdlError("Not a readable picture"));
    // The conversion can throw, so the surface is freed on both ways out.
    try {
        Image image = detail::ImageFromSurface(surface);
        SDL_FreeSurface(surface);
        return image;
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
}

Image ImageCodec::LoadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw IoException(Format("Cannot read picture file: {0}", path));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) throw IoException(Format("Cannot read picture file: {0}", path));
    try {
        return Decode(bytes);
    } catch (const FormatException& e) {
        // Adds the path to the message, which Decode cannot know. Other exceptions pass through
        // unchanged.
        throw FormatException(Format("{0}: {1}", path, e.Message()));
    }
}

std::vector<uint8_t> ImageCodec::EncodePng(const Image& image) {
    return Encode(image, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<uint8_t> ImageCodec::EncodeJpg(const Image& image, int quality) {
    // Out-of-range values are pulled in, not refused: 0 becomes 1 and 250 becomes 100.
    quality = std::clamp(quality, 1, 100);
    return Encode(image, "JPG", [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

std::vector<uint8_t> ImageCodec::EncodePngRgb24(int width, int height, std::span<const uint8_t> rgb) {
    return EncodeRgb24(width, height, rgb, "PNG",
                       [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<uint8_t> ImageCodec::EncodeJpgRgb24(int width, int height, std::span<const uint8_t> rgb, int quality) {
    quality = std::clamp(quality, 1, 100);
    return EncodeRgb24(width, height, rgb, "JPG",
                       [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

void ImageCodec::WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    AtomicWriteOptions options;
    options.mode = 0666;  // a picture for anyone to look at, as the umask allows
    std::string error;
    if (!WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error,
                             options))
        throw IoException(Format("Cannot write file: {0} ({1})", path, error));
}

// Encoding finishes before WriteFile starts, so an encoder failure leaves an existing file
// untouched.
void ImageCodec::SavePng(const Image& image, const std::string& path) { WriteFile(path, EncodePng(image)); }

void ImageCodec::SaveJpg(const Image& image, const std::string& path, int quality) {
    WriteFile(path, EncodeJpg(image, quality));
}

}  // namespace platform::gfx
