#pragma once
// The page dots of a carousel: one NumericElement per page (its value is the page index) and a
// highlight (activeDot) that follows the carousel between two dots while it is dragged and glides
// to the current page's dot otherwise, on real time. With one page or none there are no dots and
// the highlight is hidden. Positions are canvas positions (the rectangles' pivots).
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementSet.h"

namespace platform::ui {
class RectTransform;
}

namespace vantor::utils::ui {

class CarouselIndicator : public ElementSet {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.CarouselIndicator";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CarouselIndicator>& record);

    // Shows a dot per page (when there is more than one) and puts the highlight on the dot of
    // `currentPageIndex` at the end of the next frame. A click on a dot calls `onDotClick` with
    // its page index.
    void Prepare(int pagesAmount, int currentPageIndex, std::function<void(int)> onDotClick);
    void SetCurrentPageIndex(int index) { currentPageIndex = index; }
    int CurrentPageIndex() const { return currentPageIndex; }
    int PagesAmount() const { return pagesAmount; }
    // Places the highlight between the current dot and its neighbour in `direction` (+1 or -1)
    // at `normalizedPosition` (0..1). Nothing past either end or for a dot that does not exist.
    void MoveToNextDot(int direction, float normalizedPosition);

    bool MoveToCurrentPage() const { return moveToCurrentPage; }
    void SetMoveToCurrentPage(bool value) { moveToCurrentPage = value; }
    size_t DotsCount() const { return dots.size(); }

    void Update() override;

    platform::Ref<platform::ui::RectTransform> activeDot;
    float dotMoveSpeed = 25;

private:
    void OnDotClicked(ElementFor<int>& dot);
    // The dot of a page, or null when there is none.
    platform::ui::RectTransform* Dot(int index) const;
    void PlaceActiveDot();

    bool moveToCurrentPage = false;
    std::vector<platform::Ref<platform::ui::RectTransform>> dots;
    int currentPageIndex = 0;
    int pagesAmount = 0;
    std::function<void(int)> onDotClick;
};

}  // namespace vantor::utils::ui
