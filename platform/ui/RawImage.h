#pragma once
// A texture (from content, a download or made at run time) drawn over the rectangle; uvRect picks
// the part of it (0..1, v down as textures are stored). Without a texture it draws its colour.
#include <string_view>
#include "platform/gfx/GfxTypes.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RawImage : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Platform.RawImage";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<RawImage>& record);

    gfx::TextureId texture() const { return texture_; }
    void SetTexture(gfx::TextureId texture) { texture_ = texture; }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv) { uvRect_ = uv; }

    void Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const override {
        Color c = FinalColor(alpha);
        if (c.a <= 0) return;
        context.list->AddQuad(context.ToPixels(geometry.CanvasRect()), c, texture_, uvRect_);
    }

private:
    gfx::TextureId texture_ = gfx::NoTexture;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform::ui
