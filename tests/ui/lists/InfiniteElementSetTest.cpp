// The infinite list: a ring of viewport-height / row-height + 1 rows under the scroll view's
// content, moved one ring length and rebound with the element's own SetUp as rows leave an end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTypes.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/lists/ListTypes.h"

using namespace vantor::utils::ui;
using platform::GameObject;
using platform::LogLevel;
using platform::ui::RectTransform;

namespace {

// Scrolls a list of 100-high rows in a 500-high viewport and checks that a fixed ring of six rows
// is moved and rebound instead of new rows being made. SetUp sizes the content and fills the ring
// from the top. ScrollTo then sets the content's offset and calls UpdateElements directly, so no
// frame has to pass. The ring's state is its pivot, the index of the value in slot 0, and
// ExpectRingAt derives each row's value and position from it. The order of rebinding is read from
// the global list of bound values, which the fixture clears.
std::vector<int> bound;  // every value given to a row's SetUp, in order
int initCalls = 0;

struct Row : ElementFor<int> {
    static constexpr std::string_view kTypeName = "Tests.InfiniteRow";
    static constexpr std::string_view kModuleName = "Tests";
    void Init() override { ++initCalls; }
    void OnClicked() override {}
    void OnSetUp(const int& value) override { bound.push_back(value); }
};
// Takes strings, so asking for this type while the ring holds int rows makes the cast fail.
struct TextRow : ElementFor<std::string> {
    static constexpr std::string_view kTypeName = "Tests.InfiniteTextRow";
    static constexpr std::string_view kModuleName = "Tests";
    void OnClicked() override {}
    void OnSetUp(const std::string&) override {}
};

RectTransform& Rect(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

std::vector<int> Values(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

struct InfiniteList : ::testing::Test {
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    InfiniteElementSet* list = nullptr;
    RectTransform* content = nullptr;
    RectTransform* rowTemplate = nullptr;

    InfiniteList() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            platform::ui::RegisterUiTypes();
            RegisterListTypes();
            auto& r = platform::reflect::TypeRegistry::Default();
            platform::json::RegisterRecord<Row>(r).Base<Element>();
            platform::json::RegisterRecord<TextRow>(r).Base<Element>();
        }
        bound.clear();
        initCalls = 0;
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<platform::ui::Canvas>();
        GameObject* scroll = GameObject::Create<RectTransform>("Scroll", &canvas->transform());
        Rect(scroll).SetSizeDelta({300, 500});
        auto* scrollRect = scroll->AddComponent<platform::ui::ScrollRect>();
        GameObject* contentObject = GameObject::Create<RectTransform>("Content", &scroll->transform());
        content = &Rect(contentObject);
        // The content hangs from the top edge and stretches across the width. Its offset y is
        // therefore the distance scrolled down, and row k lies at -100 * k below its top.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        // The height starts at 0, so the heights checked later come from the list's SetUp.
        content->SetSizeDelta({0, 0});
        scrollRect->SetContent(content);
        scrollRect->horizontal = false;
        // Without limits on movement and without inertia the content stays at the offset a test
        // gives it, even beyond the ends of the list.
        scrollRect->movementType = platform::ui::ScrollRect::MovementType::Unrestricted;
        scrollRect->inertia = false;

        list = scroll->AddComponent<InfiniteElementSet>();
        list->spacing = 10;
        list->scrollRect.Reset(scrollRect);
        GameObject* row = GameObject::Create<RectTransform>("Row", &scroll->transform());
        rowTemplate = &Rect(row);
        rowTemplate->SetAnchorMin({0, 1});
        rowTemplate->SetAnchorMax({1, 1});
        rowTemplate->SetPivot({0.5f, 1});
        // A height of 90 plus the spacing of 10 makes one row step 100, and 500 / 100 + 1 gives
        // the ring of six.
        rowTemplate->SetSizeDelta({0, 90});
        list->element.Reset(row->AddComponent<Row>());
    }

    void ScrollTo(float y) {
        content->SetAnchoredPosition({0, y});
        list->UpdateElements<Row, int>();
    }
    // The ring shows values pivot .. pivot + v - 1 at their rows.
    void ExpectRingAt(int pivot) {
        // A failed ASSERT leaves only this helper and not the test that called it. It still keeps
        // the loop from running with a wrong pivot.
        ASSERT_EQ(list->CurrentPivot(), pivot);
        for (int k = 0; k < list->VisibleElementCount(); ++k) {
            auto* row = dynamic_cast<Row*>(list->RingElement(k));
            ASSERT_NE(row, nullptr) << "slot " << k;
            EXPECT_EQ(row->GetValue(), pivot + k) << "slot " << k;
            EXPECT_FLOAT_EQ(row->LayoutRect()->anchoredPosition().y, -100.0f * static_cast<float>(pivot + k)) << "slot " << k;
            EXPECT_TRUE(row->gameObject()->activeSelf());
            EXPECT_EQ(row->transform().parent(), static_cast<platform::Transform*>(content));
        }
    }
};

}  // namespace

TEST_F(InfiniteList, RingOfViewportRowsPlusOneFollowsTheScroll) {
    list->SetUp<Row, int>(Values(100));
    EXPECT_FLOAT_EQ(list->ElementHeight(), 100);
    EXPECT_EQ(list->VisibleElementCount(), 6);
    EXPECT_FLOAT_EQ(content->rect().height, 10000);
    EXPECT_EQ(list->ElementsCount(), 6);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(list->element->gameObject()->activeSelf());
    ExpectRingAt(0);

    Element* first = list->RingElement(0);
    Element* second = list->RingElement(1);
    struct Case {
        float y;
        int pivot;
    };
    // The pivot moves on only when a row has been passed completely: at 100 row 0 still counts, at
    // 100.5 it is gone. The last pivot is 100 - 6 = 94, where the ring shows values 94 to 99, so
    // even an offset of a million stays there.
    for (Case c : std::vector<Case>{{0, 0}, {100, 0}, {100.5f, 1}, {250, 2}, {9400, 93}, {9400.5f, 94}, {1e6f, 94}}) {
        SCOPED_TRACE(c.y);
        // Clears what the set-up bound, so that the check at 250 sees only the two moves made
        // since then.
        if (c.y == 100) bound.clear();
        ScrollTo(c.y);
        ExpectRingAt(c.pivot);
        if (c.y == 250) {
            // Rows 0 and 1 moved down one ring length to rows 6 and 7.
            EXPECT_EQ(bound, (std::vector<int>{6, 7}));
            // The same row objects are now at the end of the ring: with pivot 2, slot 4 holds
            // value 6 and slot 5 holds value 7.
            EXPECT_EQ(list->RingElement(4), first);
            EXPECT_EQ(list->RingElement(5), second);
        }
    }
    bound.clear();
    ScrollTo(0);
    ExpectRingAt(0);
    std::vector<int> back;
    // Going up, the last row of the ring moves to the front one step at a time. A single jump from
    // pivot 94 to 0 therefore binds every value from 93 down to 0.
    for (int v = 93; v >= 0; --v) back.push_back(v);
    EXPECT_EQ(bound, back);
    EXPECT_EQ(list->ElementsCount(), 6);  // scrolling made no element
    // Rows of the ring are created and bound without a call to Init, unlike the clones of a plain
    // element set.
    EXPECT_EQ(initCalls, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(InfiniteList, AListShorterThanItsRingNeverMoves) {
    list->SetUp<Row, int>(Values(3));
    EXPECT_EQ(list->VisibleElementCount(), 6);
    // The ring's size follows from the viewport, not from the values, so three of its six places
    // stay without an active row.
    EXPECT_EQ(list->ActiveElementsCount(), 3);
    for (float y : {0.0f, 250.0f, 5000.0f, -300.0f}) {
        ScrollTo(y);
        EXPECT_EQ(list->CurrentPivot(), 0);
        for (int k = 0; k < 3; ++k) {
            auto* row = dynamic_cast<Row*>(list->RingElement(k));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetValue(), k);
            EXPECT_FLOAT_EQ(row->LayoutRect()->anchoredPosition().y, -100.0f * static_cast<float>(k));
        }
    }
    // Only the set-up bound values. None of the offsets, past the end or above the top, caused a
    // rebind.
    EXPECT_EQ(bound.size(), 3u);
}

TEST_F(InfiniteList, ASecondSetUpStartsAtTheTopAgainWithTheSameRows) {
    list->SetUp<Row, int>(Values(100));
    ScrollTo(2550);
    ASSERT_EQ(list->CurrentPivot(), 25);
    std::vector<int> fewer = {40, 41, 42, 43, 44, 45, 46, 47};
    // The init method replaces the direct binding during the set-up, and the added 1000 marks the
    // rows that went through it.
    list->SetUp<Row, int>(fewer, [](const int& v, Row& row) { row.SetUp(v + 1000); });
    EXPECT_EQ(list->CurrentPivot(), 0);
    EXPECT_FLOAT_EQ(content->rect().height, 800);
    EXPECT_EQ(list->ElementsCount(), 6);
    for (int k = 0; k < 6; ++k) {
        auto* row = dynamic_cast<Row*>(list->RingElement(k));
        EXPECT_EQ(row->GetValue(), 1040 + k);  // the set-up's init method
        EXPECT_FLOAT_EQ(row->LayoutRect()->anchoredPosition().y, -100.0f * static_cast<float>(k));
    }
    // The content is still scrolled: the next update moves the ring to the end (pivot 8 - 6 = 2),
    // rebinding with the rows' own SetUp, not the init method.
    list->UpdateElements<Row, int>();
    // The offset of 2550 lies far beyond the 800 of the new content, so the pivot is limited by
    // the end of the list.
    EXPECT_EQ(list->CurrentPivot(), 2);
    // Value 47 without the added 1000 shows which way the row was bound.
    EXPECT_EQ(dynamic_cast<Row*>(list->RingElement(5))->GetValue(), 47);
}

TEST_F(InfiniteList, ValuesOfAnotherTypeFailBeforeAnythingMoves) {
    list->SetUp<Row, int>(Values(100));
    content->SetAnchoredPosition({0, 0});
    // The type is only looked at when a row has to be rebound, and at offset 0 none has. The inner
    // parentheses keep the comma between the template arguments from splitting the macro's
    // argument.
    EXPECT_NO_THROW((list->UpdateElements<TextRow, std::string>()));  // nothing to rebind
    content->SetAnchoredPosition({0, 250});
    EXPECT_THROW((list->UpdateElements<TextRow, std::string>()), platform::InvalidCastException);
    // The exception came before the pivot, a position or a value changed, so the next update with
    // the right type can still carry out the whole move to pivot 2.
    ExpectRingAt(0);
    list->UpdateElements<Row, int>();
    ExpectRingAt(2);
}

TEST_F(InfiniteList, SetUpErrorsLeaveTheListAsItWas) {
    list->SetUp<Row, int>(Values(10));
    ScrollTo(150);
    ASSERT_EQ(list->CurrentPivot(), 1);
    bound.clear();

    rowTemplate->SetSizeDelta({0, 0});
    // The row step is height plus spacing, so both must be 0 to make it 0. With the spacing of 10
    // left in place the set-up would be valid.
    list->spacing = 0;
    list->SetUp<Row, int>(Values(50));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Cannot init InfiniteElementSet <b>Scroll</b>, row height 0 is not a positive number!"));

    auto* scrollRect = list->scrollRect.Get();
    // The row height is still 0 here, yet the missing scroll view is reported, so that check does
    // not depend on a valid height.
    list->scrollRect.Reset();
    list->SetUp<Row, int>(Values(50));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Cannot init InfiniteElementSet <b>Scroll</b>, scroll view or its content is null!"));
    // An update without a scroll view does nothing rather than throw.
    EXPECT_NO_THROW((list->UpdateElements<Row, int>()));

    list->scrollRect.Reset(scrollRect);
    EXPECT_TRUE(bound.empty());
    EXPECT_EQ(list->ValuesCount(), 10u);
    EXPECT_FLOAT_EQ(content->rect().height, 1000);
    // The rows still lie 100 apart although height and spacing are now 0, because a failed set-up
    // neither moves nor rebinds them.
    ExpectRingAt(1);
}
