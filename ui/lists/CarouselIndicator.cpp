/*
 * Shows a row of dots for the pages and a highlight on the current one. Prepare builds the dots
 * and keeps their rectangles in a list, which the positioning code reads afterwards. The highlight
 * then moves in one of two ways: MoveToNextDot places it between two dots on request, or Update
 * glides it to the current dot while moveToCurrentPage is set. A click just reports its page to
 * the callback given to Prepare.
 */
#include "ui/lists/CarouselIndicator.h"

#include <numeric>
#include <utility>

#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/pools/AppLookups.h"

namespace vantor::utils::ui {

using platform::Mathf::Clamp;
using platform::Mathf::Clamp01;
using platform::ui::RectTransform;

void CarouselIndicator::Prepare(int pages, int currentPage, std::function<void(int)> onClick) {
    pagesAmount = pages;
    currentPageIndex = currentPage;
    onDotClick = std::move(onClick);
    // Rectangles from an earlier call may belong to dots no longer in use. With one page or none
    // the list stays empty, and the positioning methods then return early.
    dots.clear();
    if (pagesAmount > 1) {
        std::vector<int> indices(static_cast<size_t>(pagesAmount));
        // A dot's value is its page index, from 0 to pagesAmount - 1, and a click hands that value
        // back.
        std::iota(indices.begin(), indices.end(), 0);
        SetUp<NumericElement, int>(indices, ElementClick<int>::Of(this, &CarouselIndicator::OnDotClicked));
        for (NumericElement* dot : GetActiveElements<NumericElement>())
            if (dot) dots.emplace_back(dot->LayoutRect());
        // The dots are laid out by the end of the frame.
        if (vantor::core::ITimer* timer = vantor::core::AppLookups::Timer()) {
            // The callback runs later, so it checks a Ref in case the indicator is gone. It reads
            // the current page only then, so a page change made in between counts.
            platform::Ref<CarouselIndicator> self(this);
            timer->WaitForNextFrame()->Done([self] {
                if (CarouselIndicator* indicator = self.Get()) indicator->PlaceActiveDot();
            });
        } else {
            PlaceActiveDot();
        }
    } else {
        Clear();
    }
    if (RectTransform* highlight = activeDot.Get()) highlight->gameObject()->SetActive(pagesAmount > 1);
}

void CarouselIndicator::PlaceActiveDot() {
    RectTransform* highlight = activeDot.Get();
    if (!highlight || dots.empty()) return;
    // The index given to Prepare may lie beyond the pages: 7 with 3 pages marks dot 2.
    RectTransform* dot = Dot(Clamp(currentPageIndex, 0, pagesAmount - 1));
    if (!dot) return;
    highlight->SetCanvasPosition(dot->canvasPosition());
    highlight->SetAsLastSibling();
}

RectTransform* CarouselIndicator::Dot(int index) const {
    if (index < 0 || index >= static_cast<int>(dots.size())) return nullptr;
    return dots[static_cast<size_t>(index)].Get();
}

void CarouselIndicator::OnDotClicked(ElementFor<int>& dot) {
    if (onDotClick) onDotClick(dot.GetValue());
}

void CarouselIndicator::MoveToNextDot(int direction, float normalizedPosition) {
    // Past either end there is no dot to move towards, so the highlight stays where it is.
    if (currentPageIndex <= 0 && direction < 0) return;
    if (currentPageIndex >= pagesAmount - 1 && direction >= 1) return;
    RectTransform* highlight = activeDot.Get();
    RectTransform* current = Dot(currentPageIndex);
    // The neighbour's index is worked out in 64 bits: no overflow for any index and direction.
    const long long next = static_cast<long long>(currentPageIndex) + direction;
    RectTransform* neighbour = next >= 0 && next < static_cast<long long>(dots.size()) ? Dot(static_cast<int>(next)) : nullptr;
    if (!highlight || !current || !neighbour) return;
    // The start is the current dot, not the highlight's own position, so repeated calls do not add
    // up: dots at x 10 and 30 with 0.25 give 15.
    highlight->SetCanvasPosition(platform::Vector2::Lerp(current->canvasPosition(), neighbour->canvasPosition(), Clamp01(normalizedPosition)));
}

void CarouselIndicator::Update() {
    if (!moveToCurrentPage) return;
    RectTransform* highlight = activeDot.Get();
    RectTransform* dot = Dot(currentPageIndex);
    if (!highlight || !dot) return;
    const platform::Vector2 target = dot->canvasPosition();
    const platform::Vector2 position = highlight->canvasPosition();
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    // Comparing the squared distance needs no root, and unscaled time lets the glide go on while
    // game time is stopped.
    if (dx * dx + dy * dy > platform::Mathf::Epsilon)
        highlight->SetCanvasPosition(platform::Vector2::Lerp(position, target, platform::Time::unscaledDeltaTime() * dotMoveSpeed));
}

void CarouselIndicator::Describe(platform::json::RecordBuilder<CarouselIndicator>& record) {
    record.Base<ElementSet>()
        .Field("activeDot", &CarouselIndicator::activeDot)
        .Field("dotMoveSpeed", &CarouselIndicator::dotMoveSpeed);
}

}  // namespace vantor::utils::ui
