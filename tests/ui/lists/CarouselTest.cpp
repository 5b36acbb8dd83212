// The carousel: pages at -w/2 - w*i, a drag ends on a page (distance, flick or nearest page),
// the rubber band past the ends, the real-time glide, the selection event on every assignment,
// the indicator's dots and highlight; no pages and a canvas without a ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/assets/Instantiate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lists/CarouselElementSet.h"
#include "ui/lists/CarouselIndicator.h"
#include "ui/lists/ListTypes.h"
#include "ui/windows/RootCanvas.h"

using namespace vantor::utils::ui;
using platform::GameObject;
using platform::ui::RectTransform;

namespace {

// Runs a carousel of 300-wide pages with a dot indicator and checks where the set rests, which
// selection events fire and where the highlight lands. SetUpPages binds one page per index and
// then places the dots by hand. Drag sends begin, move and end calls straight to the carousel, so
// the last movement is still in the event data when the drag ends. Glides advance with Step, so
// tests step 0.1 s where they want the set at rest. The events vector records the selection
// callbacks, and tests clear it once their preparation has raised some.
constexpr float kWidth = 300;

RectTransform& Rect(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

// A page lays itself out in a row from the set's left edge, as a horizontal layout would.
struct Page : ElementFor<int> {
    static constexpr std::string_view kTypeName = "Tests.CarouselPage";
    static constexpr std::string_view kModuleName = "Tests";
    void OnClicked() override {}
    void OnSetUp(const int& index) override {
        RectTransform* rect = LayoutRect();
        rect->SetAnchorMin({0, 0.5f});
        rect->SetAnchorMax({0, 0.5f});
        // The centre of page i, measured from the set's left edge: 150 for page 0, 450 for page 1.
        // As the set's pivot is on that edge, a set at -450 brings page 1 to the middle of the
        // viewport.
        rect->SetAnchoredPosition({kWidth * static_cast<float>(index) + kWidth / 2, 0});
    }
};

struct Carousel : uitest::UiTest {
    vantor::core::RootCanvas* root = nullptr;
    CarouselElementSet* carousel = nullptr;
    CarouselIndicator* indicator = nullptr;
    RectTransform* highlight = nullptr;
    std::vector<int> events;

    Carousel() {
        // The default type registry outlives a single test, while the fixture is built anew for
        // each one, so the types are registered only by the first.
        static bool registered = false;
        if (!registered) {
            registered = true;
            platform::ui::RegisterUiTypes();
            RegisterListTypes();
            platform::json::RegisterRecord<Page>(platform::reflect::TypeRegistry::Default()).Base<Element>();
        }
        GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvasObject->AddComponent<platform::ui::Canvas>();
        root = canvasObject->AddComponent<vantor::core::RootCanvas>();
        // At ratio 1 a pointer movement in pixels equals the same distance in canvas units, which
        // keeps the numbers in most tests direct.
        root->SetScreenToWorldSpaceRatio(1);
        GameObject* viewport = GameObject::Create<RectTransform>("Viewport", &canvasObject->transform());
        Rect(viewport).SetSizeDelta({kWidth, 200});
        GameObject* set = GameObject::Create<RectTransform>("Carousel", &viewport->transform());
        Rect(set).SetSizeDelta({3 * kWidth, 200});
        carousel = set->AddComponent<CarouselElementSet>();
        GameObject* page = GameObject::Create<RectTransform>("Page", &set->transform());
        // The width of 10 is deliberately not the page width, so a width of 300 after the set-up
        // can only come from the carousel.
        Rect(page).SetSizeDelta({10, 180});
        carousel->element.Reset(page->AddComponent<Page>());

        GameObject* dots = GameObject::Create<RectTransform>("Dots", &canvasObject->transform());
        indicator = dots->AddComponent<CarouselIndicator>();
        GameObject* dot = GameObject::Create<RectTransform>("Dot", &dots->transform());
        indicator->element.Reset(dot->AddComponent<NumericElement>());
        // The highlight shares its parent with the dots that are cloned later, so its place among
        // the siblings matters and is checked below.
        GameObject* active = GameObject::Create<RectTransform>("ActiveDot", &dots->transform());
        highlight = &Rect(active);
        indicator->activeDot.Reset(highlight);
        carousel->indicator.Reset(indicator);

        carousel->AddOnSelectionChanged([this](int index) { events.push_back(index); });
    }

    // Callers must not Step between the carousel's set-up and the placing of the dots, since the
    // highlight takes its dot's position at the end of that frame.
    void SetUpPages(int count) {
        std::vector<int> pages;
        for (int i = 0; i < count; ++i) pages.push_back(i);
        carousel->SetUp<Page, int>(pages);
        // The dots lie 20 apart (a layout would place them).
        for (int i = 0; i < indicator->ElementsCount(); ++i)
            indicator->GetElementAt<NumericElement>(i)->LayoutRect()->SetAnchoredPosition({20.0f * static_cast<float>(i), 0});
    }
    float X() const { return Rect(carousel->gameObject()).anchoredPosition().x; }
    void SetX(float x) { Rect(carousel->gameObject()).SetAnchoredPosition({x, 0}); }
    // A drag of pointer movements in screen pixels; the drag ends with the last one.
    void Drag(const std::vector<float>& moves) {
        // One data object serves the whole drag, so OnEndDrag sees the delta of the last movement
        // and judges the flick by it.
        platform::ui::PointerEventData data;
        carousel->OnBeginDrag(data);
        for (float dx : moves) {
            data.delta = {dx, 0};
            carousel->OnDrag(data);
        }
        carousel->OnEndDrag(data);
    }
    float DotX(int i) { return indicator->GetElementAt<NumericElement>(i)->LayoutRect()->canvasPosition().x; }
};

}  // namespace

TEST_F(Carousel, SetUpSizesThePagesAndRestsOnTheSelectedPage) {
    SetUpPages(3);
    EXPECT_EQ(carousel->PagesCount(), 3);
    EXPECT_FLOAT_EQ(carousel->ViewportWidth(), kWidth);
    EXPECT_EQ(Rect(carousel->gameObject()).pivot().x, 0);
    EXPECT_FLOAT_EQ(carousel->Target(0), -150);
    EXPECT_FLOAT_EQ(carousel->Target(1), -450);
    EXPECT_FLOAT_EQ(carousel->Target(2), -750);
    EXPECT_FLOAT_EQ(X(), -150);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(carousel->GetElementAt<Page>(i)->LayoutRect()->rect().width, kWidth);
    // The selection was already 0, and resting on it is not an assignment, so no event is due.
    EXPECT_TRUE(events.empty());
}

TEST_F(Carousel, ADragEndsOnAPage) {
    struct Case {
        const char* what;
        float ratio;
        std::vector<float> moves;  // screen pixels; the last one is the flick
        std::vector<int> events;
        float rest;
    };
    // Turning at 130 of 300 units cannot come from the nearest page: the set is then at -280,
    // still closer to -150 than to -450. A last movement of 5 units counts as a flick and 4.5 does
    // not. With ratio 2 the 200 pixels of the flick cases are 100 units, the same 33 % as before.
    // A turned page raises its event twice, and a return to the old page raises it once.
    const std::vector<Case> cases = {
        {"43 % of a page turns whatever the last movement", 1, {-129, -1}, {1, 1}, -450},
        {"33 % without a flick: the nearest page", 1, {-98, -2}, {0}, -150},
        {"33 % with a flick", 1, {-95, -5}, {1, 1}, -450},
        {"a flick is measured in canvas units over the ratio: 9 / 2 is no flick", 2, {-191, -9}, {0}, -150},
        {"10 / 2 is", 2, {-190, -10}, {1, 1}, -450},
        {"a drag right on the first page: back to it", 1, {40, 40}, {0}, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        root->SetScreenToWorldSpaceRatio(c.ratio);
        // Selected before the set-up, so that the new pages come to rest on page 0 whatever page
        // the previous case ended on. The step and the second clear then remove the traces of this
        // preparation.
        carousel->SetSelectedIndex(0);
        SetUpPages(3);
        Step(0.1f);
        events.clear();
        Drag(c.moves);
        EXPECT_FALSE(carousel->Dragging());
        EXPECT_EQ(events, c.events);
        Step(0.1f);  // a frame of 1 / drag seconds lands exactly
        EXPECT_EQ(X(), c.rest);
    }
}

TEST_F(Carousel, RubberBandAndSwipesPastTheEnds) {
    SetUpPages(3);
    SetX(-120);  // 30 to the right of the first page's rest
    platform::ui::PointerEventData data;
    carousel->OnBeginDrag(data);
    data.delta = {10, 0};
    carousel->OnDrag(data);
    // The movement of 10 counts half: -120 + 10 * 0.5 = -115.
    EXPECT_FLOAT_EQ(X(), -115);  // m = 1 - 5 * 30 / 300 = 0.5
    // The last movement is long enough for a flick to the right, but no page lies before the
    // first, so page 0 is assigned again.
    carousel->OnEndDrag(data);
    EXPECT_EQ(events, (std::vector<int>{0}));

    carousel->SetSelectedIndex(2);
    Step(0.1f);
    ASSERT_EQ(X(), -750);
    events.clear();
    // Both movements are flicks to the left, towards a page 3 that does not exist. The selection
    // stays within the pages and the event is raised all the same.
    Drag({-20, -20});  // a left swipe on the last page
    EXPECT_EQ(events, (std::vector<int>{2}));
    events.clear();
    Drag({-200, -1});  // dragged far past the end: still the last page
    EXPECT_EQ(events, (std::vector<int>{2}));
}

TEST_F(Carousel, EveryAssignmentRaisesAndMovesTheIndicator) {
    SetUpPages(3);
    Step(0.02f);  // the highlight is placed at the end of the set-up's frame
    EXPECT_FLOAT_EQ(highlight->canvasPosition().x, DotX(0));
    // The highlight must be the last child, behind the dots cloned during the set-up.
    EXPECT_EQ(highlight->GetSiblingIndex(), highlight->transform().parent()->childCount() - 1);
    carousel->SetSelectedIndex(2);
    // The same index again: the event is raised on assignment, not on change.
    carousel->SetSelectedIndex(2);
    EXPECT_EQ(events, (std::vector<int>{2, 2}));
    EXPECT_EQ(indicator->CurrentPageIndex(), 2);
    platform::Time::SetTimeScale(0);  // so does the highlight's
    Step(0.04f, 2);  // 0.04 * 25 = 1: the highlight lands on the dot
    EXPECT_FLOAT_EQ(highlight->canvasPosition().x, DotX(2));
    // At that rate two frames take the set from -150 to -390 and then to -534, while the highlight
    // has already arrived.
    EXPECT_GT(X(), -750);  // the set glides at its own pace (0.4 of the way per frame)

    // While dragging the highlight follows the set between two dots.
    carousel->SetSelectedIndex(0);
    // Brings the set to rest at -150 first, so that the drag of -150 leaves it at -300, exactly
    // between the targets of pages 0 and 1.
    Step(0.1f, 2);
    platform::ui::PointerEventData data;
    carousel->OnBeginDrag(data);
    data.delta = {-150, 0};
    carousel->OnDrag(data);
    Step(0.02f);
    // Half a page of travel is half the gap between the dots, so the highlight is 10 past the
    // first one.
    EXPECT_FLOAT_EQ(highlight->canvasPosition().x, (DotX(0) + DotX(1)) / 2);
    // During a drag the set leads the highlight, so a request to move it to the current page is
    // refused.
    EXPECT_FALSE(indicator->MoveToCurrentPage());

    // A dot click selects its page.
    carousel->OnEndDrag(data);
    events.clear();
    indicator->GetElementAt<NumericElement>(1)->Click();
    // Unlike a page turned by dragging, a click on a dot assigns once.
    EXPECT_EQ(events, (std::vector<int>{1}));
}

TEST_F(Carousel, AnIndexBeyondThePagesBecomesTheFirstWithoutAnEvent) {
    platform::Time::SetTimeScale(0);  // the glide runs on real time
    // There are no pages yet, so the index cannot be checked and is kept as given until the
    // set-up. The event of this assignment is cleared.
    carousel->SetSelectedIndex(5);
    events.clear();
    SetUpPages(3);
    EXPECT_EQ(carousel->SelectedIndex(), 0);
    EXPECT_TRUE(events.empty());
    // The target of index 5 is -150 - 300 * 5 = -1650. The index itself is already 0, so the glide
    // covers 1500 units.
    EXPECT_FLOAT_EQ(X(), -1650);  // placed on the old index, then glides
    Step(0.05f);
    // A frame of 0.05 s covers half of the remaining way: -1650 + 750 = -900.
    EXPECT_FLOAT_EQ(X(), -900);
    Step(0.1f);
    EXPECT_EQ(X(), -150);
    // One more frame after the arrival shows that the set neither overshoots nor drifts.
    Step(0.1f);
    EXPECT_EQ(X(), -150);
    EXPECT_TRUE(events.empty());
}

TEST_F(Carousel, WithoutPagesOrWithoutARatioNothingBreaks) {
    SetUpPages(0);
    // This drag is both far enough and fast enough to turn a page, so the silence that follows is
    // due to the missing pages alone.
    Drag({-130, -10});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(carousel->Dragging());
    EXPECT_EQ(carousel->SelectedIndex(), 0);
    Step(0.1f);
    EXPECT_TRUE(std::isfinite(X()));

    struct Factors {
        float scale, ratio;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Neither a ratio of zero, NaN or infinity nor a canvas scale of zero or below gives a factor
    // for turning pixels into canvas units.
    for (Factors f : std::vector<Factors>{{1, 0}, {1, nan}, {1, inf}, {0, 1}, {-1, 1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << f.scale << " ratio " << f.ratio);
        root->SetScreenToWorldSpaceRatio(f.ratio);
        root->transform().SetLocalScale({f.scale, f.scale, 1});
        SetUpPages(3);
        Step(0.1f);
        events.clear();
        // With a usable ratio of 1 this would be 140 units and a flick, and would turn the page.
        // Here the set must not move at all, and the drag must still end properly with a page
        // selected.
        Drag({-130, -10});
        EXPECT_EQ(X(), -150);  // movements ignored
        EXPECT_EQ(events, (std::vector<int>{0}));  // no flick: the nearest page
        Step(0.1f);
        EXPECT_EQ(X(), -150);
    }
}

TEST_F(Carousel, AnIndicatorForOnePageShowsNothing) {
    SetUpPages(3);
    EXPECT_EQ(indicator->ActiveElementsCount(), 3);
    EXPECT_TRUE(highlight->gameObject()->activeSelf());
    // No frame has passed since the first set-up, so its wait for placing the highlight is still
    // pending when the dots disappear.
    SetUpPages(1);
    EXPECT_EQ(indicator->ActiveElementsCount(), 0);
    EXPECT_EQ(indicator->DotsCount(), 0u);
    EXPECT_FALSE(highlight->gameObject()->activeSelf());
    Step(0.02f);  // the wait of the first set-up finds no dot to place on
    EXPECT_FALSE(highlight->gameObject()->activeSelf());
}

TEST_F(Carousel, PointerDragsThroughTheEventSystemTurnThePage) {
    // Gives the pages a graphic for the pointer to hit. It is added to the template before the
    // set-up, so the clones have it too.
    carousel->element->gameObject()->AddComponent<platform::ui::Image>();
    // The trailing underscore keeps the fixture's list of selection events visible under its own
    // name.
    auto* events_ = GameObject::Create("EventSystem")->AddComponent<platform::ui::EventSystem>();
    // Pointer events come only from the calls below, and not from the input system during a Step.
    events_->driveFromInput = false;
    SetUpPages(3);
    Step(0.1f);
    const platform::Vector2 centre = Rect(carousel->gameObject()).parentRect()->screenPosition();
    events_->PointerDown(centre);
    events_->PointerMove({centre.x - 70, centre.y}, true);
    EXPECT_TRUE(carousel->Dragging());
    events_->PointerMove({centre.x - 130, centre.y}, true);
    // Both movements count in full, the one that started the drag included: -150 - 70 - 60 = -280.
    // That is 43 % of a page, enough to turn it without a flick.
    EXPECT_FLOAT_EQ(X(), -280);
    events_->PointerUp({centre.x - 130, centre.y});
    EXPECT_FALSE(carousel->Dragging());
    EXPECT_EQ(events, (std::vector<int>{1, 1}));
}

TEST_F(Carousel, ACopiedCarouselKeepsItsSettingsAndItsOwnIndicator) {
    GameObject* pager = GameObject::Create<RectTransform>("Pager");
    // The viewport and the dots are placed under one parent, so that the references between
    // carousel and indicator stay inside the hierarchy that is copied.
    carousel->transform().parent()->SetParent(&pager->transform());
    indicator->transform().SetParent(&pager->transform());
    // The settings differ from the defaults the other tests rely on, for instance a drag of 10 and
    // a dot speed of 25, so a copy that fell back to defaults would show.
    carousel->drag = 3;
    carousel->swipeThreshold = 7;
    carousel->maxSwipeThresholdPercent = 0.5f;
    indicator->dotMoveSpeed = 12;
    GameObject* copy = platform::Instantiate(pager);
    auto* copied = copy->GetComponentInChildren<CarouselElementSet>(true);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->drag, 3);
    EXPECT_EQ(copied->swipeThreshold, 7);
    EXPECT_EQ(copied->maxSwipeThresholdPercent, 0.5f);
    ASSERT_NE(copied->indicator.Get(), nullptr);
    // The reference must lead to the copy's own indicator. If it still led to the original, both
    // carousels would move the same dots.
    EXPECT_NE(copied->indicator.Get(), indicator);
    EXPECT_TRUE(copied->indicator->transform().IsChildOf(&copy->transform()));
    EXPECT_EQ(copied->indicator->dotMoveSpeed, 12);
    ASSERT_NE(copied->indicator->activeDot.Get(), nullptr);
    EXPECT_TRUE(copied->indicator->activeDot->IsChildOf(&copy->transform()));
    ASSERT_NE(copied->element.Get(), nullptr);
    EXPECT_TRUE(copied->element->transform().IsChildOf(&copied->transform()));
}
