/*
 * Moves a strip of pages behind a viewport and decides on which page it settles. SetUpCore has to
 * run first, because the rest positions depend on the width it measures. Dragging moves the strip
 * directly and the end of a drag picks an index; Update then pulls the strip to that index's rest
 * position. The indicator is fed from the same index and follows a drag through Update.
 */
#include "ui/lists/CarouselElementSet.h"

#include <cmath>
#include <limits>

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/IRootCanvas.h"

namespace vantor::utils::ui {

using platform::Mathf::Clamp;
using platform::ui::RectTransform;

namespace {
RectTransform* RectOf(const platform::Component& c) { return RectTransform::AsRect(&c.transform()); }
}  // namespace

float CarouselElementSet::X() const {
    RectTransform* rect = RectOf(*this);
    return rect ? rect->anchoredPosition().x : transform().localPosition().x;
}

void CarouselElementSet::SetX(float x) {
    if (RectTransform* rect = RectOf(*this))
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

bool CarouselElementSet::SetUpCore(const ElementType& type, const Binding& binding) {
    if (!ElementSet::SetUpCore(type, binding)) return false;
    elementsCount = ActiveElementsCount();
    if (CarouselIndicator* dots = indicator.Get()) {
        // The dots keep this callback, so it holds a Ref and checks it in case the set is gone by
        // the time of a click.
        platform::Ref<CarouselElementSet> self(this);
        dots->Prepare(elementsCount, selectedIndex, [self](int index) {
            if (CarouselElementSet* set = self.Get()) set->SetSelectedIndex(index);
        });
    }
    canvas.Reset(GetComponentInParent<vantor::core::IRootCanvas>(true));
    RectTransform* rect = RectOf(*this);
    RectTransform* viewport = rect ? rect->parentRect() : nullptr;
    viewportWidth = viewport ? viewport->rect().width : 0.0f;
    if (rect) rect->SetPivot({0, rect->pivot().y});
    // The width must be known by now: 400 puts page 0 at -200 and page 2 at -1000.
    SetX(Target(selectedIndex));
    for (Element* page : GetActiveElements<Element>())
        if (RectTransform* pageRect = page ? page->LayoutRect() : nullptr)
            pageRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, viewportWidth);
    // Put right without an event: the indicator and the position above used the old index, so
    // the set glides to the first page.
    if (selectedIndex >= elementsCount) selectedIndex = 0;
    return true;
}

// Takes the index without a range check and stores it before raising the event, so a handler reads
// the new value. The strip does not move here; Update does that.
void CarouselElementSet::SetSelectedIndex(int index) {
    selectedIndex = index;
    if (CarouselIndicator* dots = indicator.Get()) dots->SetCurrentPageIndex(index);
    OnSelectionChanged.Raise(index);
}

bool CarouselElementSet::CanvasFactors(float& scale, float& ratio) const {
    vantor::core::IRootCanvas* root = canvas.Get();
    auto* component = dynamic_cast<platform::Component*>(root);
    if (!root || !component) return false;
    scale = component->transform().localScale().x;
    ratio = root->ScreenToWorldSpaceRatio();
    return scale > 0 && std::isfinite(scale) && ratio > 0 && std::isfinite(ratio);
}

void CarouselElementSet::OnBeginDrag(platform::ui::PointerEventData& /*eventData*/) { dragging = true; }

void CarouselElementSet::OnDrag(platform::ui::PointerEventData& eventData) {
    if (!dragging) return;
    float s = 0, r = 0;
    if (!CanvasFactors(s, r)) return;
    const float x = X();
    float m = dragSpeedMultiplier;
    // Rubber band past either end: the set follows the finger less and less.
    const float off = x - Target(selectedIndex);
    // With a width of 400 and a multiplier of 1, page 0 pulled 40 to the right gives 1 - 5 * 0.1 =
    // 0.5, half the finger's travel; at 80 the factor is 0.
    if (m > 0 && viewportWidth > 0 &&
        ((selectedIndex == 0 && off > 0) || (selectedIndex == elementsCount - 1 && off < 0)))
        m = m - 5 * std::fabs(off / viewportWidth);
    SetX(x + eventData.delta.x / s / r * m);
}

void CarouselElementSet::OnEndDrag(platform::ui::PointerEventData& eventData) {
    dragging = false;
    // Without pages there is no page to end on.
    if (elementsCount <= 0) return;
    const float d = X() - Target(selectedIndex);
    const float dp = eventData.delta.x;
    float s = 0, r = 0;
    float direction = 0;
    // Distance is tested before the flick: with a width of 400 and a limit of 0.4, a strip 170
    // left of its rest position turns to the next page even if the last movement went right. A
    // shorter drag needs a last delta of at least swipeThreshold.
    if (std::fabs(d) / viewportWidth >= maxSwipeThresholdPercent) {
        direction = d;
    } else if (CanvasFactors(s, r) && std::fabs(dp) / s / r >= swipeThreshold) {
        direction = dp;
    } else {
        MoveToClosestElement();
        return;
    }
    // Positive means the strip went right, towards the previous page; one drag turns one page at
    // most.
    if (direction >= 0) {
        if (selectedIndex > 0) SetSelectedIndex(selectedIndex - 1);
    } else if (selectedIndex < elementsCount - 1) {
        SetSelectedIndex(selectedIndex + 1);
    }
    // This also brings an index that was set beyond the pages back into range.
    SetSelectedIndex(Clamp(selectedIndex, 0, elementsCount - 1));
}

// Each nearer page is selected as it is found: distances of 500, 100 and 300 select page 0, then
// page 1, with an event for both. On a tie the earlier page stays. A page without a rectangle
// still advances i, so the indices keep matching.
void CarouselElementSet::MoveToClosestElement() {
    RectTransform* rect = RectOf(*this);
    RectTransform* parent = rect ? rect->parentRect() : nullptr;
    const float anchor = parent ? parent->canvasPosition().x : 0.0f;
    float best = std::numeric_limits<float>::max();
    int i = 0;
    for (Element* page : GetActiveElements<Element>()) {
        RectTransform* pageRect = page ? page->LayoutRect() : nullptr;
        if (pageRect) {
            const float dist = std::fabs(pageRect->canvasPosition().x - anchor);
            if (dist < best) {
                SetSelectedIndex(i);
                best = dist;
            }
        }
        ++i;
    }
}

void CarouselElementSet::Update() {
    CarouselIndicator* dots = indicator.Get();
    // During a drag the highlight is placed from here; otherwise the indicator glides it by
    // itself, so the two do not compete.
    if (dots) dots->SetMoveToCurrentPage(!dragging);
    const float a = Target(selectedIndex);
    const float x = X();
    if (dragging) {
        if (!dots) return;
        // A strip left of its rest position is on its way to the next page: with a width of 400 on
        // page 0, x = -300 is a quarter of the way from -200 to -600.
        const int direction = a - x >= 0 ? 1 : -1;
        dots->MoveToNextDot(direction, platform::Mathf::InverseLerp(a, TargetAt(static_cast<float>(selectedIndex) + static_cast<float>(direction)), x));
        return;
    }
    // With drag at 10, a frame of 0.02 seconds covers a fifth of the remaining distance.
    if (std::fabs(x - a) > platform::Mathf::Epsilon)
        SetX(platform::Mathf::Lerp(x, a, platform::Time::unscaledDeltaTime() * drag));
}

void CarouselElementSet::Describe(platform::json::RecordBuilder<CarouselElementSet>& record) {
    record.Base<ElementSet>()
        .Field("dragSpeedMultiplier", &CarouselElementSet::dragSpeedMultiplier)
        .Field("drag", &CarouselElementSet::drag)
        .Field("swipeThreshold", &CarouselElementSet::swipeThreshold)
        .Field("indicator", &CarouselElementSet::indicator)
        .Field("maxSwipeThresholdPercent", &CarouselElementSet::maxSwipeThresholdPercent);
}

}  // namespace vantor::utils::ui
