/*
 * Gives drawable components their link to the layout tree: each finds its rectangle and root
 * canvas through its transform, and enabling or disabling it marks layout dirty and notes the
 * change to the graphics.
 */
#include "platform/ui/Graphic.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(&transform()) : nullptr;
}

Canvas* Graphic::canvas() const {
    RectTransform* r = rectTransform();
    return r ? r->rootCanvas() : nullptr;
}

// With colour alpha 0.8, white tint, renderer alpha 0.5 and group alpha 0.5, the result has alpha
// 0.2.
Color Graphic::FinalColor(float groupAlpha) const {
    Color c = color_ * stateTint_;
    c.a *= rendererAlpha_ * groupAlpha;
    return c;
}

void Graphic::OnEnable() {
    LayoutRebuilder::MarkDirty();
    RectTransform::NoteGraphicsMayHaveChanged();
}
void Graphic::OnDisable() {
    LayoutRebuilder::MarkDirty();
    RectTransform::NoteGraphicsMayHaveChanged();
}

void Graphic::Describe(json::RecordBuilder<Graphic>& record) {
    using namespace platform::json;
    // State tint and renderer alpha are not recorded here, only these two fields.
    record.Base<Component>()
        .NoFactory()
        .Field("color", &Graphic::color_, WriteColor, ReadColor)
        .Field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace platform::ui
