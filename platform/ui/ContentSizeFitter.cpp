/*
 * Sizes a rectangle from its content, one axis per call. Changing a mode, enabling, disabling or
 * reading saved data only marks the layout dirty; the size itself is set in Fit, reached through
 * SetLayoutHorizontal and SetLayoutVertical.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void ContentSizeFitter::SetHorizontalFit(FitMode v) {
    horizontalFit_ = v;
    LayoutRebuilder::MarkDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode v) {
    verticalFit_ = v;
    LayoutRebuilder::MarkDirty();
}
void ContentSizeFitter::OnEnable() { LayoutRebuilder::MarkDirty(); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkDirty(); }

// Axis 0 is horizontal, anything else vertical. An Unconstrained axis returns before the rectangle
// is touched, so it keeps the size it last had.
void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    if (fit == FitMode::Unconstrained || !gameObject()) return;
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Describe(json::RecordBuilder<ContentSizeFitter>& record) {
    // Reading fills the modes without going through the setters, so the layout is marked dirty
    // here.
    record.Base<Component>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_)
        .AfterRead([](ContentSizeFitter&) { LayoutRebuilder::MarkDirty(); });
}

}  // namespace platform::ui
