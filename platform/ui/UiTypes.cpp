#include "platform/ui/UiTypes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/MathFields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace platform::ui {

namespace {

// Contexts, documents and the math codecs of the JSON layer.
using namespace platform::json;


void WriteOffset(const RectOffset& o, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{o.left, o.right, o.top, o.bottom}, out);
}
bool ReadOffset(RectOffset& o, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    if (!ReadNumbers(n, in, ctx, 4, "padding [left, right, top, bottom]")) return false;
    o = {n[0], n[1], n[2], n[3]};
    return true;
}
void WriteColors(const ColorBlock& b, Dom& out, WriteContext& ctx) {
    out = Dom::object();
    auto put = [&](const char* key, const Color& c) {
        Dom d;
        WriteColor(c, d, ctx);
        out[key] = d;
    };
    put("normalColor", b.normalColor);
    put("highlightedColor", b.highlightedColor);
    put("pressedColor", b.pressedColor);
    put("selectedColor", b.selectedColor);
    put("disabledColor", b.disabledColor);
    out["colorMultiplier"] = b.colorMultiplier;
}
bool ReadColors(ColorBlock& b, const Dom& in, ReadContext& ctx) {
    if (!in.is_object()) return ctx.Error("A colour block needs an object");
    auto get = [&](const char* key, Color& c) {
        auto it = in.find(key);
        return it == in.end() || ReadColor(c, *it, ctx);
    };
    if (!get("normalColor", b.normalColor) || !get("highlightedColor", b.highlightedColor) ||
        !get("pressedColor", b.pressedColor) || !get("selectedColor", b.selectedColor) ||
        !get("disabledColor", b.disabledColor))
        return false;
    if (auto it = in.find("colorMultiplier"); it != in.end()) {
        if (!it->is_number() || !std::isfinite(it->get<float>()))
            return ctx.Error("colorMultiplier needs a finite number");
        b.colorMultiplier = it->get<float>();
    }
    return true;
}

}  // namespace

void RegisterUiTypes() { RegisterUiTypes(reflect::TypeRegistry::Default()); }

void RegisterUiTypes(reflect::TypeRegistry& registry) {
    json::RegisterRecord<RectTransform>(registry)
        .Base<Transform>()
        .Field("anchorMin", &RectTransform::anchorMin_, WriteVector2, ReadVector2)
        .Field("anchorMax", &RectTransform::anchorMax_, WriteVector2, ReadVector2)
        .Field("pivot", &RectTransform::pivot_, WriteVector2, ReadVector2)
        .Field("sizeDelta", &RectTransform::sizeDelta_, WriteVector2, ReadVector2)
        .AfterRead([](RectTransform&) { LayoutRebuilder::MarkDirty(); });

    json::RegisterRecord<Canvas>(registry)
        .Base<Component>()
        .Field("renderMode", &Canvas::renderMode_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingLayerName", &Canvas::sortingLayerName_);
    json::RegisterRecord<CanvasScaler>(registry)
        .Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution, WriteVector2, ReadVector2)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    json::RegisterRecord<CanvasGroup>(registry)
        .Base<Component>()
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_)
        .AfterRead([](CanvasGroup& g) { g.SetAlpha(g.alpha_); });
    json::RegisterRecord<GraphicRaycaster>(registry).Base<Component>();
    json::RegisterRecord<RectMask2D>(registry).Base<Component>();

    json::RegisterRecord<LayoutGroup>(registry)
        .Base<Component>()
        .Interface<ILayoutElement>()
        .NoFactory()
        .Field("padding", &LayoutGroup::padding_, WriteOffset, ReadOffset)
        .Field("childAlignment", &LayoutGroup::childAlignment_)
        .AfterRead([](LayoutGroup&) { LayoutRebuilder::MarkDirty(); });
    json::RegisterRecord<HorizontalOrVerticalLayoutGroup>(registry)
        .Base<LayoutGroup>()
        .NoFactory()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::forceExpandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::forceExpandHeight_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_);
    json::RegisterRecord<HorizontalLayoutGroup>(registry).Base<HorizontalOrVerticalLayoutGroup>();
    json::RegisterRecord<VerticalLayoutGroup>(registry).Base<HorizontalOrVerticalLayoutGroup>();
    json::RegisterRecord<GridLayoutGroup>(registry)
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize_, WriteVector2, ReadVector2)
        .Field("spacing", &GridLayoutGroup::spacing_, WriteVector2, ReadVector2)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_)
        .AfterRead([](GridLayoutGroup& g) { g.SetConstraintCount(g.constraintCount_); });
    json::RegisterRecord<ContentSizeFitter>(registry)
        .Base<Component>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_)
        .AfterRead([](ContentSizeFitter&) { LayoutRebuilder::MarkDirty(); });
    json::RegisterRecord<LayoutElement>(registry)
        .Base<Component>()
        .Interface<ILayoutElement>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .AfterRead([](LayoutElement&) { LayoutRebuilder::MarkDirty(); });

    json::RegisterRecord<Graphic>(registry)
        .Base<Component>()
        .NoFactory()
        .Field("color", &Graphic::color_, WriteColor, ReadColor)
        .Field("raycastTarget", &Graphic::raycastTarget_);
    json::RegisterRecord<Image>(registry)
        .Base<Graphic>()
        .Interface<ILayoutElement>()
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .AfterRead([](Image& i) { i.SetFillAmount(i.fillAmount_); });
    json::RegisterRecord<RawImage>(registry)
        .Base<Graphic>()
        .Field("uvRect", &RawImage::uvRect_, WriteRect, ReadRect);
    json::RegisterRecord<Text>(registry)
        .Base<Graphic>()
        .Interface<ILayoutElement>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("font", &Text::font_)
        .Field("fontStyle", &Text::fontStyle_)
        .Field("alignment", &Text::alignment_)
        .Field("enableWordWrapping", &Text::wrap_)
        .Field("richText", &Text::richText_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .AfterRead([](Text& t) { t.Changed(); });

    json::RegisterRecord<Selectable>(registry)
        .Base<Component>()
        .Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("colors", &Selectable::colors_, WriteColors, ReadColors)
        .Field("targetGraphic", &Selectable::targetGraphic_)
        .AfterRead([](Selectable& s) { s.targetGraphicSet_ = static_cast<bool>(s.targetGraphic_); });
    json::RegisterRecord<Button>(registry).Base<Selectable>();
    json::RegisterRecord<Toggle>(registry)
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_)
        .AfterRead([](Toggle& t) {
            if (ToggleGroup* g = t.group_.Get()) g->RegisterToggle(&t);
        });
    json::RegisterRecord<ToggleGroup>(registry).Base<Component>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    json::RegisterRecord<Slider>(registry)
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .AfterRead([](Slider& s) { s.value_ = s.ClampValue(s.value_); });
    json::RegisterRecord<InputField>(registry)
        .Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("lineType", &InputField::lineType_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_)
        .AfterRead([](InputField& f) {
            f.characterLimit_ = std::max(0, f.characterLimit_);
            f.text_ = InputField::TruncateUtf16(f.Sanitize(f.text_), f.characterLimit_);
        });
    json::RegisterRecord<ScrollRect>(registry)
        .Base<Component>()
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    json::RegisterRecord<EventSystem>(registry)
        .Base<Component>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("driveFromInput", &EventSystem::driveFromInput);
}

}  // namespace platform::ui
