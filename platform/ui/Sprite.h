#pragma once
// A picture for images: a part of a texture (pixel rect with the top-left origin of textures) and
// the texture's size, an optional nine-slice border (texture pixels) and a name.
#include <string>

#include "platform/gfx/GfxTypes.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace platform::ui {

struct Sprite {
    gfx::TextureId texture = gfx::NoTexture;
    Vector2 textureSize;
    Rect rect;
    gfx::SliceBorder border;
    std::string name;

    // The whole of a texture.
    static Sprite FromTexture(gfx::TextureId texture, float width, float height, std::string name = {}) {
        return Sprite{texture, {width, height}, Rect(0, 0, width, height), {}, std::move(name)};
    }
    // The sprite's rect as texture coordinates (0..1, v down); the whole texture without a size.
    Rect uv() const {
        if (!(textureSize.x > 0) || !(textureSize.y > 0)) return {0, 0, 1, 1};
        return {rect.x / textureSize.x, rect.y / textureSize.y, rect.width / textureSize.x, rect.height / textureSize.y};
    }
    bool HasBorder() const { return border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0; }
};

}  // namespace platform::ui
