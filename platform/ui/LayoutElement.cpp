#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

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
void LayoutElement::OnEnable() { LayoutRebuilder::MarkDirty(); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkDirty(); }

}  // namespace platform::ui
