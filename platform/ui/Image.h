#pragma once
// A sprite (or a plain colour without one) drawn over the rectangle. Simple: the whole sprite,
// fitted inside the rectangle with preserveAspect. Sliced: nine-slice by the sprite's border (for
// sprites that cover their whole texture; others draw as Simple). Filled: a part of the sprite by
// fillAmount (0..1), horizontally, vertically or radially (360 degrees around the centre).
#include <string_view>
#include <memory>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Image : public Graphic, public ILayoutElement {
public:
    static constexpr std::string_view kTypeName = "Platform.Image";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Image>& record);

    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    void SetSprite(const Sprite& sprite) { SetSprite(std::make_shared<const Sprite>(sprite)); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const override;

    // The drawn part of a rect (canvas units) under preserveAspect.
    Rect DrawnRect(const Rect& rect) const;

private:
    void DrawFilled(const UiDrawContext& context, const Rect& pixels, Color color, gfx::TextureId texture,
                    const Rect& uv) const;
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace platform::ui
