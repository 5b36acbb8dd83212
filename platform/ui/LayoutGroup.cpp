/*
 * Supplies the shared parts of layout groups: choosing the children, storing the group's own
 * totals, aligning content and placing a child on one axis. A derived group calls CollectChildren,
 * reports totals through SetLayoutInputForAxis, then places children with GetStartOffset and
 * SetChildAlongAxis. Axis 0 is horizontal and 1 vertical throughout. Changes to the settings or to
 * the children only mark the layout dirty.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void LayoutGroup::SetPadding(RectOffset value) {
    padding_ = value;
    LayoutRebuilder::MarkDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor value) {
    childAlignment_ = value;
    LayoutRebuilder::MarkDirty();
}
void LayoutGroup::OnEnable() { LayoutRebuilder::MarkDirty(); }
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkDirty(); }
void LayoutGroup::OnTransformChildrenChanged() { LayoutRebuilder::MarkDirty(); }

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? RectTransform::AsRect(&transform()) : nullptr;
}

// Rebuilds the list from scratch in sibling order; it stays empty when the object has no
// RectTransform. The pointers are not owning.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) return;
    const int n = self->childCount();
    for (int i = 0; i < n; ++i) {
        RectTransform* child = RectTransform::AsRect(self->GetChild(i));
        if (!child || child->destroyed() || !child->gameObject()->activeInHierarchy()) continue;
        LayoutElement* element = child->layoutComponents().layoutElement;
        // Only an enabled element can take its child out of the layout; a disabled one leaves the
        // child in.
        if (element && element->enabled() && !element->destroyed() && element->ignoreLayout()) continue;
        rectChildren_.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// Gives 0, 0.5 or 1 from the enum's row-by-row order. MiddleRight is 5: 5 % 3 = 2 gives 1 across,
// 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* self = rectTransform();
    Rect r = self ? self->rect() : Rect();
    return GetStartOffset(axis, requiredSpaceWithoutPadding, axis == 0 ? r.width : r.height);
}

// With 100 available, content of 60 and padding of 10 on both sides, the surplus is 20; centred
// content starts at 10 + 10 = 20. The surplus is not clamped, so content that is too large gives a
// negative one and, when centred, overflows both ways.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    float requiredSpace = requiredSpaceWithoutPadding + Padding(axis);
    float surplus = available - requiredSpace;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on one point, sizeDelta equals the size. The anchors are set for both
    // axes, even though only one axis is placed.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sd = child.sizeDelta();
    (axis == 0 ? sd.x : sd.y) = size;
    child.SetSizeDelta(sd);
    Vector2 p = child.anchoredPosition();
    if (axis == 0)
        p.x = pos + size * child.pivot().x;
    else
        p.y = -pos - size * (1 - child.pivot().y);
    // Positions count downwards from the top while y points up, hence the negation: pos 10, size
    // 50 and pivot 0.5 give y = -10 - 25 = -35.
    child.SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vector2 sd = child.sizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? sd.x : sd.y);
}

namespace {

using namespace platform::json;

void WriteOffset(const RectOffset& o, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{o.left, o.right, o.top, o.bottom}, out);
}
bool ReadOffset(RectOffset& o, const Dom& in, ReadContext& ctx) {
    std::vector<float> n;
    // On failure the offset keeps its former value.
    if (!ReadNumbers(n, in, ctx, 4, "padding [left, right, top, bottom]")) return false;
    o = {n[0], n[1], n[2], n[3]};
    return true;
}

}  // namespace

void LayoutGroup::Describe(json::RecordBuilder<LayoutGroup>& record) {
    using namespace platform::json;
    // NoFactory because the class leaves the ILayoutController methods pure virtual and cannot be
    // instantiated.
    record.Base<Component>()
        .Interface<ILayoutElement>()
        .NoFactory()
        .Field("padding", &LayoutGroup::padding_, WriteOffset, ReadOffset)
        .Field("childAlignment", &LayoutGroup::childAlignment_)
        .AfterRead([](LayoutGroup&) { LayoutRebuilder::MarkDirty(); });
}

}  // namespace platform::ui
