#pragma once
// Internal to this folder (included by its .cpp files only): start-up of the SDL libraries and
// small conversions. Upper layers never include it.
#include <SDL.h>

#include <string>

#include "platform/gfx/Image.h"

namespace platform::gfx::detail {

// SDL2_ttf and SDL2_image start once per process and stay up; both work without a display.
// EnsureTtf is for the main thread; EnsureImage may be called from any thread.
void EnsureTtf();
void EnsureImage();

// "<what>: <SDL_GetError()>".
std::string SdlError(const std::string& what);

// Copies a surface of any format into an RGBA image (rows from the top).
Image ImageFromSurface(SDL_Surface* surface);

// A surface viewing the image's pixels (no copy); free it before the image changes.
SDL_Surface* SurfaceViewOf(const Image& image);

}  // namespace platform::gfx::detail
