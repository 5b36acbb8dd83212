/*
 * Measures and places children in a single row or column, one axis per call. CalcAlongAxis
 * combines the children's sizes into the group's totals, and SetChildrenAlongAxis later divides
 * the real size using those totals, so an axis must be measured before it is placed. Both take
 * child sizes from GetChildSizes, which keeps measuring and placing consistent.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    spacing_ = v;
    LayoutRebuilder::MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    forceExpandWidth_ = v;
    LayoutRebuilder::MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    forceExpandHeight_ = v;
    LayoutRebuilder::MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    controlWidth_ = v;
    LayoutRebuilder::MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    controlHeight_ = v;
    LayoutRebuilder::MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    // An uncontrolled child keeps its own size, so that size serves as both minimum and preferred.
    if (!Control(axis)) {
        min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // Force expand raises the weight to at least 1, even for an uncontrolled child: its slot grows
    // though the child does not. A weight of 3 stays 3.
    if (ForceExpand(axis)) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = Padding(axis);
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the stacking direction: a vertical group on axis 0, or a
    // horizontal one on axis 1.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the stack the largest child decides: padding 20 with children of 50 and 80
            // gives 100.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, so the last is removed: padding 20, children 50
    // and 80 and spacing 10 give 170 - 10 = 160. An empty group added none and keeps just its
    // padding.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child may prefer less than its minimum; raising the total keeps the interpolation range in
    // SetChildrenAlongAxis from going negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) return;
    Rect r = self->rect();
    float size = axis == 0 ? r.width : r.height;
    bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        float innerSize = size - Padding(axis);
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // With inner size 180, minimum 50 and preferred 100, an inflexible child gets 100 and
            // a flexible one 180. A minimum above the inner size wins, and the child overflows.
            float requiredSpace = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float startOffset = GetStartOffset(axis, requiredSpace, size);
            if (Control(axis)) {
                SetChildAlongAxis(*child, axis, startOffset, requiredSpace);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its own size and is shifted within its slot: slot 180, own size
                // 100 and alignment 0.5 move it by 40.
                SetChildAlongAxis(*child, axis, startOffset + (requiredSpace - own) * GetAlignmentOnAxis(axis));
            }
        }
        return;
    }
    float pos = axis == 0 ? padding().left : padding().top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // Without flexible children the surplus only shifts the block by its alignment. Otherwise
        // it is shared by weight: size 400, preferred 300 and total weight 2 give 50 per unit.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] - Padding(axis), size);
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
    float minMaxLerp = 0;
    // Size 250 between a minimum of 200 and a preferred 300 gives 0.5, so each child sits halfway
    // between its own two sizes. Equal totals skip the division by zero and leave 0.
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (Control(axis)) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * GetAlignmentOnAxis(axis));
        }
        // Advances by the slot, not the child's own size, so uncontrolled children stay spread out
        // as measured.
        pos += childSize + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::Describe(json::RecordBuilder<HorizontalOrVerticalLayoutGroup>& record) {
    // The horizontal and vertical groups below build on this record, so a field added here is
    // saved for both.
    record.Base<LayoutGroup>()
        .NoFactory()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::forceExpandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::forceExpandHeight_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_);
}

void HorizontalLayoutGroup::Describe(json::RecordBuilder<HorizontalLayoutGroup>& record) {
    record.Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::Describe(json::RecordBuilder<VerticalLayoutGroup>& record) {
    record.Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace platform::ui
