#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

using namespace uitest;

namespace {

// A 200 x 200 viewport (canvas units) at the canvas centre with a 200 x 600 content hanging from
// its top edge. The canvas is scaled by 2: the screen is 800 x 600 pixels, the canvas 400 x 300.
struct Scroll : UiFixture {
    GameObject* view = nullptr;
    GameObject* contentObject = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> changes;

    Scroll() : UiFixture(800, 600) {
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->scaleFactor = 2;
        view = Make("Scroll View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        view->AddComponent<Image>();
        contentObject = Make("Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}, view);
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(&Rt(contentObject));
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        scroll->onValueChanged.Subscribe([this](Vector2 p) { changes.push_back(p); });
        runtime.Step(1 / 60.0f);
    }
    float contentY() const { return Rt(contentObject).anchoredPosition().y; }
    // A drag in screen pixels from the view's centre, in steps of 20 pixels.
    void Drag(float dy) {
        Vector2 start{400, 300};
        events->PointerDown(start);
        float step = dy > 0 ? 20.0f : -20.0f;
        for (float moved = step; std::fabs(moved) <= std::fabs(dy); moved += step)
            events->PointerMove({start.x, start.y + moved}, true);
        events->PointerUp({start.x, start.y + dy});
    }
};

TEST_F(Scroll, DragMovesTheContentByTheDeltaInCanvasUnitsAndStopsAtTheEnds) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    Drag(100);  // 100 pixels up = 50 canvas units
    EXPECT_FLOAT_EQ(contentY(), 50);
    Drag(600);  // 300 more wanted, 350 allowed
    EXPECT_FLOAT_EQ(contentY(), 350);
    Drag(200);
    EXPECT_FLOAT_EQ(contentY(), 400);  // the bottom end: 600 - 200
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Drag(-1000);
    EXPECT_FLOAT_EQ(contentY(), 0);  // back at the top, and no further
    // Horizontal movement is off.
    events->PointerDown({400, 300});
    events->PointerMove({500, 340}, true);
    events->PointerUp({500, 340});
    EXPECT_FLOAT_EQ(Rt(contentObject).anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(contentY(), 20);
}

TEST_F(Scroll, ChildButtonsClickUntilADragStarts) {
    GameObject* row = Make("Row", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 50}, contentObject);
    row->AddComponent<Image>();
    int clicks = 0;
    row->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    events->Click({400, 450});  // the row's centre: canvas (200, 225)
    EXPECT_EQ(clicks, 1);
    Drag(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(contentY(), 50);
}

TEST_F(Scroll, NormalizedPositionAndValueChanged) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(contentY(), 200);
    runtime.Step(1 / 60.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes.back().y, 0.5f);
    runtime.Step(1 / 60.0f);
    EXPECT_EQ(changes.size(), 1u);  // nothing moved
    // Wheel: up shows what is above (content down), clamped.
    events->Scroll({400, 300}, {0, 30});
    EXPECT_FLOAT_EQ(contentY(), 170);
    events->Scroll({400, 300}, {0, 500});
    EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(Scroll, InertiaCarriesOnAndDecelerates) {
    scroll->inertia = true;
    events->PointerDown({400, 300});
    for (int i = 1; i <= 5; ++i) {
        events->PointerMove({400, 300 + 20.0f * float(i)}, true);
        runtime.Step(1 / 60.0f);
    }
    events->PointerUp({400, 400});
    float released = contentY();
    EXPECT_FLOAT_EQ(released, 50);
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 0);
    runtime.Step(1 / 60.0f);
    EXPECT_GT(contentY(), released);
    EXPECT_LT(scroll->velocity().y, v0);
    for (int i = 0; i < 600; ++i) runtime.Step(1 / 60.0f);
    EXPECT_EQ(scroll->velocity(), Vector2());
    EXPECT_LE(contentY(), 400);
    // A press stops the motion.
    scroll->SetVelocity({0, 500});
    events->PointerDown({400, 300});
    EXPECT_EQ(scroll->velocity(), Vector2());
    events->PointerUp({400, 300});
}

TEST_F(Scroll, ElasticPullsBackAfterOverscroll) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag(-200);  // 100 canvas units past the top: follows less than the finger
    float over = contentY();
    EXPECT_LT(over, 0);
    EXPECT_GT(over, -100);
    for (int i = 0; i < 120; ++i) runtime.Step(1 / 60.0f);
    EXPECT_NEAR(contentY(), 0, 0.01f);
    // A content without size sits still, never becomes NaN.
    Rt(contentObject).SetSizeDelta({0, 0});
    Drag(100);
    for (int i = 0; i < 10; ++i) runtime.Step(1 / 60.0f);
    EXPECT_TRUE(std::isfinite(contentY()));
    EXPECT_TRUE(std::isfinite(scroll->verticalNormalizedPosition()));
}

}  // namespace
