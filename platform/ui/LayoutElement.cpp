/*
 * Stores explicit layout sizes and asks for a new layout pass after each change. LayoutUtility
 * reads the values during a pass, while LayoutGroup::CollectChildren checks ignoreLayout_. Nothing
 * is laid out here.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

// Marks dirty even when the value is unchanged, so avoid calling these setters every frame.
#define SETTER(Name, field)                 \
    void LayoutElement::Name(float v) {     \
        field = v;                          \
        LayoutRebuilder::MarkDirty();       \
    }
SETTER(SetMinWidth, minWidth_)
SETTER(SetMinHeight, minHeight_)
SETTER(SetPreferredWidth, preferredWidth_)
SETTER(SetPreferredHeight, preferredHeight_)
SETTER(SetFlexibleWidth, flexibleWidth_)
SETTER(SetFlexibleHeight, flexibleHeight_)
#undef SETTER

void LayoutElement::SetIgnoreLayout(bool v) {
    ignoreLayout_ = v;
    LayoutRebuilder::MarkDirty();
}
// LayoutUtility and CollectChildren skip disabled elements, so toggling one can change both sizes
// and placement.
void LayoutElement::OnEnable() { LayoutRebuilder::MarkDirty(); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkDirty(); }

void LayoutElement::Describe(json::RecordBuilder<LayoutElement>& record) {
    // Reading fills the fields directly, past the setters, so AfterRead has to request the pass.
    record.Base<Component>()
        .Interface<ILayoutElement>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .AfterRead([](LayoutElement&) { LayoutRebuilder::MarkDirty(); });
}

}  // namespace platform::ui
