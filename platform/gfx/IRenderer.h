#pragma once
// A drawing back end: draws a frame's draw list with the textures it names. Implemented by the
// SDL back ends (OffscreenRenderer, SdlWindow) and by fakes in tests.
#include "platform/gfx/DrawList.h"
#include "platform/gfx/TextureRegistry.h"

namespace platform::gfx {

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Size of the target in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws one frame. Clip pushes left open are closed at the end of the frame; a texture id
    // that the registry does not hold draws as its tint alone (with one warning per id); a glyph
    // run in a font that cannot be opened is left out (with one warning per font).
    virtual void Render(const DrawList& list, const TextureRegistry& textures) = 0;
};

}  // namespace platform::gfx
