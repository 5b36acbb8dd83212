/*
 * Starts the SDL font and image libraries on demand and copies or wraps pixels between SDL
 * surfaces and Image. Failures from SDL calls become exceptions whose text is built by SdlError.
 * The two surface functions differ in ownership: one returns an independent copy, the other a view
 * that borrows the image's memory.
 */
#include "platform/gfxsdl/SdlSupport.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <mutex>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx::detail {

void EnsureTtf() {
    // TTF_Init counts its calls, so this check keeps the count at one however often text is drawn.
    if (TTF_WasInit() > 0) return;
    if (TTF_Init() != 0) throw Exception(SdlError("Cannot start the font library"));
}

void EnsureImage() {
    // Encoding may run on a screenshot writer's thread as well as on the main thread.
    static std::once_flag started;
    // Formats that fail to start here are reported by the load that needs them.
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::string SdlError(const std::string& what) {
    // SDL keeps only the latest message, so call this before another SDL call can replace it.
    const char* e = SDL_GetError();
    return what + ": " + (e && *e ? e : "unknown SDL error");
}

Image ImageFromSurface(SDL_Surface* surface) {
    if (!surface) throw ArgumentException("No surface to copy");
    if (surface->w > Image::MaxDimension || surface->h > Image::MaxDimension)
        throw FormatException(Format("Picture too large: {0}x{1} (at most {2} per side)", surface->w, surface->h,
                                     Image::MaxDimension));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw Exception(SdlError("Cannot convert a picture to RGBA"));
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one by one because SDL may pad them: a row 3 pixels wide holds 12 bytes of
    // data, yet its pitch may be larger. Image rows are packed without gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Pixels().data() + size_t(y) * size_t(rgba->w) * 4, src + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

SDL_Surface* SurfaceViewOf(const Image& image) {
    if (image.Empty()) throw ArgumentException("Cannot use an empty image");
    // SDL takes a non-const pointer, hence the cast; drawing into this surface would change the
    // caller's const image.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()), image.Width(),
                                                        image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw Exception(SdlError("Cannot wrap an image"));
    return s;
}

}  // namespace platform::gfx::detail
