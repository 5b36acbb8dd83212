/*
 * Draws a sprite or a flat colour into the canvas draw list and reports the sprite's size to the
 * layout pass. Draw takes the canvas rectangle, shrinks it for preserveAspect, converts it to
 * pixels and then emits a nine-slice, a partial fill or one quad. The fill code cuts pixels and
 * texture coordinates by the same fraction, so the sprite is cropped, not squeezed. Changing the
 * sprite marks the layout dirty; the other setters only change what the next Draw emits.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // preferredWidth and preferredHeight come from the sprite, so a new one can move its
    // neighbours.
    LayoutRebuilder::MarkDirty();
}

// NaN is caught here because the f <= 0 test in DrawFilled is false for it and would let it
// through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    RectTransform* r = rectTransform();
    if (!r || !sprite_) return;
    // With both anchors at one point the size delta is the full size, not an addition to the
    // parent's span.
    r->SetAnchorMax(r->anchorMin());
    r->SetSizeDelta(sprite_->rect.size());
}

// Without a sprite this is 0, a real opinion, and not the -1 that would mean none.
float Image::preferredWidth() const { return sprite_ ? sprite_->rect.width : 0; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect.height : 0; }

Rect Image::DrawnRect(const Rect& rect) const {
    // The negated comparisons turn away NaN as well as zero and negative sizes before the
    // divisions.
    if (!preserveAspect_ || !sprite_ || !(sprite_->rect.width > 0) || !(sprite_->rect.height > 0)) return rect;
    float spriteRatio = sprite_->rect.width / sprite_->rect.height;
    if (!(rect.height > 0)) return rect;
    float rectRatio = rect.width / rect.height;
    Rect out = rect;
    // The sprite is wider in shape than the rectangle: 200x100 in a 100x100 rectangle gives height
    // 50, moved by 25 to stay centred.
    if (spriteRatio > rectRatio) {
        out.height = rect.width / spriteRatio;
        out.y = rect.y + (rect.height - out.height) * 0.5f;
    } else {
        out.width = rect.height * spriteRatio;
        out.x = rect.x + (rect.width - out.width) * 0.5f;
    }
    return out;
}

void Image::Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const {
    Color c = FinalColor(alpha);
    if (c.a <= 0) return;
    Rect pixels = context.ToPixels(DrawnRect(geometry.CanvasRect()));
    gfx::TextureId texture = sprite_ ? sprite_->texture : gfx::NoTexture;
    Rect uv = sprite_ ? sprite_->uv() : Rect(0, 0, 1, 1);
    switch (type_) {
        case Type::Sliced:
            // The nine-slice call gets the texture size but no uv, so it fits only sprites whose
            // uv is the whole texture.
            if (sprite_ && sprite_->HasBorder() && uv == Rect(0, 0, 1, 1)) {
                context.list->AddNineSlice(pixels, c, texture, int(sprite_->textureSize.x), int(sprite_->textureSize.y),
                                           sprite_->border, context.scale * geometry.scale.x);
                return;
            }
            break;
        case Type::Filled:
            DrawFilled(context, pixels, c, texture, uv);
            return;
        case Type::Simple:
            break;
    }
    context.list->AddQuad(pixels, c, texture, uv);
}

namespace {
// The point where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise on
// screen) leaves the rectangle; in unit square coordinates (0..1, y down like the pixels).
Vector2 EdgePoint(float angle) {
    float dx = std::cos(angle), dy = -std::sin(angle);
    // Stretches the direction until its larger part is 0.5, the distance from centre to side.
    // Angle 0 gives (1, 0.5); 45 degrees gives the corner (1, 0).
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}
}  // namespace

void Image::DrawFilled(const UiDrawContext& context, const Rect& pixels, Color color, gfx::TextureId texture,
                       const Rect& uv) const {
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect part = pixels, partUv = uv;
        if (fillMethod_ == FillMethod::Horizontal) {
            part.width = pixels.width * f;
            partUv.width = uv.width * f;
            // Filling from the right: width 200 at 0.25 draws 50 pixels, starting 150 in.
            if (fillOrigin_ == 1) {
                part.x = pixels.x + pixels.width - part.width;
                partUv.x = uv.x + uv.width - partUv.width;
            }
        } else {
            part.height = pixels.height * f;
            partUv.height = uv.height * f;
            if (fillOrigin_ != 1) {  // from the bottom: the lower part of the pixels (y down)
                part.y = pixels.y + pixels.height - part.height;
                partUv.y = uv.y + uv.height - partUv.height;
            }
        }
        context.list->AddQuad(part, color, texture, partUv);
        return;
    }
    // Radial: a fan from the centre from the origin's direction, `f` of a full turn.
    static const float originAngle[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
    // The remainder keeps the sign of a negative origin, so 4 is added and it is taken again: -1
    // becomes 3.
    float start = originAngle[((fillOrigin_ % 4) + 4) % 4];
    float sweep = 2 * Mathf::PI * f * (fillClockwise_ ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // Corners lie at odd multiples of 45 degrees; add those crossed on the way.
    const float quarter = Mathf::PI / 2;
    // The range of k covers the farthest reach of a full turn from each origin. The strict
    // comparisons leave out a corner equal to the start or end, which is in the list already.
    for (int k = -8; k <= 8; ++k) {
        float corner = Mathf::PI / 4 + quarter * float(k);
        bool inside = sweep < 0 ? (corner < start && corner > start + sweep) : (corner > start && corner < start + sweep);
        if (inside) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // Only the corners are sorted, in the direction of the sweep. Half a turn clockwise from the
    // bottom gives -90, -135, -225, -270 degrees: three triangles.
    if (sweep < 0)
        std::sort(angles.begin() + 1, angles.end() - 1, std::greater<float>());
    else
        std::sort(angles.begin() + 1, angles.end() - 1);
    Color32 c32 = Color32::From(color);
    auto vertex = [&](Vector2 unit) {
        return gfx::Vertex{{pixels.x + unit.x * pixels.width, pixels.y + unit.y * pixels.height},
                           c32,
                           {uv.x + unit.x * uv.width, uv.y + unit.y * uv.height}};
    };
    std::vector<gfx::Vertex> vertices;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        vertices.push_back(vertex({0.5f, 0.5f}));
        vertices.push_back(vertex(EdgePoint(angles[i])));
        vertices.push_back(vertex(EdgePoint(angles[i + 1])));
    }
    context.list->AddTriangles(vertices, texture);
}

void Image::Describe(json::RecordBuilder<Image>& record) {
    record.Base<Graphic>()
        .Interface<ILayoutElement>()
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .AfterRead([](Image& i) { i.SetFillAmount(i.fillAmount_); });
}

}  // namespace platform::ui
