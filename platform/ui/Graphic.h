#pragma once
// Base of everything drawn on a canvas: a colour, whether it is a raycast target, and the way it
// adds itself to a draw list. Selectables tint their target graphic (stateTint) and toggles fade
// their check mark (rendererAlpha); both multiply the colour when drawing.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;

class Graphic : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Graphic";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    Color color() const { return color_; }
    virtual void SetColor(Color value) { color_ = value; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    float rendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float alpha) { rendererAlpha_ = alpha; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Whether a point inside the rectangle (local, relative to the pivot) hits this graphic.
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }
    // Adds the graphic; `alpha` is the canvas groups' alpha above it.
    virtual void Draw(const UiDrawContext& context, const RectGeometry& geometry, float alpha) const = 0;

    // colour x state tint, alpha x renderer alpha x groups' alpha.
    Color FinalColor(float groupAlpha) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    float rendererAlpha_ = 1;
    bool raycastTarget_ = true;
};

}  // namespace platform::ui
