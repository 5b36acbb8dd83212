/*
 * Checks how pointer movement becomes swipe directions, first as pure geometry and then over
 * scripted frames. The SwipeAngle tests call Angle and Classify directly with a start and an end
 * point. SwipeInputTest plays scripts through the shared InputSystem, lets a frame callback call
 * SimulateInput, and reads the recognised swipes from the input cache. Nothing here takes swipes
 * out of that cache, so they pile up until ResetState or the end of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/puzzle/SwipeInput.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"

using platform::Vector2;
using platform::Vector3;
using tessary::core::SwipeInput;

namespace {

// Screen up and down map to +z and -z in the world, as the piece moves on the ground plane.
const Vector3 kRight(1, 0, 0), kLeft(-1, 0, 0), kForward(0, 0, 1), kBack(0, 0, -1);

// The end point of a drag of length 20 from `start` at `degrees` from the screen's left, going up
// (dy > 0) or down.
Vector2 AtAngle(Vector2 start, float degrees, bool up) {
    // Cosine is subtracted because angles count from the left: 0 gives (-20, 0), 90 gives 20
    // pixels straight up or down, and 180 gives (20, 0).
    const float r = degrees * 3.14159265f / 180.0f;
    return {start.x - 20.0f * std::cos(r), start.y + (up ? 20.0f : -20.0f) * std::sin(r)};
}

// The comparisons are exact, with no tolerance, because 45 degrees is itself a sector boundary and
// must fall to forward. A zero vector has no direction, and its angle must come out as 0 rather
// than NaN.
TEST(SwipeAngle, DiagonalUpLeftIsExactlyFortyFiveAndForward) {
    EXPECT_EQ(SwipeInput::Angle(Vector2(-1, 1), Vector2(-1, 0)), 45.0f);
    EXPECT_EQ(SwipeInput::Angle(Vector2(-20, 20), Vector2(-1, 0)), 45.0f);
    EXPECT_EQ(SwipeInput::Classify({100, 100}, {80, 120}), kForward);
    EXPECT_EQ(SwipeInput::Angle(Vector2(0, 0), Vector2(-1, 0)), 0.0f);
}

// The sectors differ above and below the horizontal. Going up, left gives way to forward at 45
// degrees; going down, the cases at 46, 50 and 67 yield no swipe and back is first seen at 68. The
// cases keep off the exact boundaries, where rounding in AtAngle could tip the result either way.
TEST(SwipeAngle, SectorsUpAndDown) {
    const Vector2 s(100, 100);
    struct Case {
        float degrees;
        bool up;
        std::optional<Vector3> expected;
    };
    const Case cases[] = {
        {0, false, kLeft},     {30, true, kLeft},     {30, false, kLeft},     {44, true, kLeft},
        {46, true, kForward},  {90, true, kForward},  {134, true, kForward},  {136, true, kRight},
        {180, true, kRight},   {46, false, std::nullopt}, {50, false, std::nullopt},
        {67, false, std::nullopt}, {68, false, kBack}, {90, false, kBack},    {134, false, kBack},
        {136, false, kRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwipeInput::Classify(s, AtAngle(s, c.degrees, c.up)), c.expected)
            << c.degrees << (c.up ? " up" : " down");
    EXPECT_EQ(SwipeInput::Classify(s, {130, 100}), kRight);
    EXPECT_EQ(SwipeInput::Classify(s, {70, 100}), kLeft);
    EXPECT_EQ(SwipeInput::Classify(s, {100, 130}), kForward);
    EXPECT_EQ(SwipeInput::Classify(s, {100, 70}), kBack);
}

// Swipe recognition over the scripted pointer, one SimulateInput per frame.
class SwipeInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input().SetPointerOverUiQuery(nullptr);
        input().EnsureAttached();
        swipe = platform::GameObject::Create("piece")->AddComponent<SwipeInput>();
        runtime.AddFrameCallback([this] { swipe->SimulateInput(); });
    }
    // Removes the query a test may have installed, since the input system outlives the fixture.
    void TearDown() override { input().SetPointerOverUiQuery(nullptr); }
    static platform::InputSystem& input() { return platform::InputSystem::Main(); }
    void Run(const platform::InputScript& script, int frames) {
        input().Play(script);
        runtime.StepFrames(frames, 1.0f / 60);
    }
    platform::Runtime runtime;
    SwipeInput* swipe = nullptr;
};

TEST_F(SwipeInputTest, OneFrameDragsAreClassified) {
    struct Case {
        Vector2 end;
        std::optional<Vector3> expected;
    };
    const Case cases[] = {
        {{100.4f, 100}, std::nullopt}, {{130, 100}, kRight}, {{70, 100}, kLeft},
        {{100, 130}, kForward},        {{100, 70}, kBack},   {{80, 120}, kForward},
    };
    for (const Case& c : cases) {
        // Empties the cache between cases; without it the swipes of earlier cases would break the
        // size check.
        swipe->ResetState();
        platform::InputScript script;
        script.Drag(0, {100, 100}, c.end, 1);
        Run(script, 4);
        if (c.expected) {
            ASSERT_EQ(swipe->InputCache().size(), 1u) << c.end.x << "," << c.end.y;
            EXPECT_EQ(swipe->Peek(), *c.expected);
        } else {
            EXPECT_TRUE(swipe->InputCache().empty());
        }
    }
}

TEST_F(SwipeInputTest, DeadZoneKeepsThePressOpenUntilAnotherSector) {
    platform::InputScript script;
    // The first move, 50 degrees downwards, falls in the sector without a swipe. The second lies
    // 40 pixels straight below the press point and reads as back, so an unclassified move must not
    // use up the press.
    script.Press(0, {100, 100}).Move(1, AtAngle({100, 100}, 50, false)).Move(2, {100, 60}).Release(3);
    input().Play(script);
    runtime.StepFrames(2, 1.0f / 60);
    EXPECT_TRUE(swipe->InputCache().empty());
    runtime.StepFrames(3, 1.0f / 60);
    ASSERT_EQ(swipe->InputCache().size(), 1u);
    EXPECT_EQ(swipe->Peek(), kBack);
}

TEST_F(SwipeInputTest, OneSwipePerPressAndTheCacheLimit) {
    platform::InputScript script;
    script.Press(0, {100, 100}).Move(1, {130, 100}).Move(2, {130, 150}).Release(3);
    // The cache holds two swipes in order of arrival, so the upward drag takes the last place and
    // the one to the left finds none.
    script.Drag(5, {100, 100}, {100, 150}).Drag(9, {100, 100}, {60, 100});
    Run(script, 14);
    ASSERT_EQ(swipe->InputCache().size(), 2u);  // the third swipe is dropped
    EXPECT_EQ(swipe->InputCache()[0], kRight);
    EXPECT_EQ(swipe->InputCache()[1], kForward);
}

TEST_F(SwipeInputTest, MovementAfterTheTimeLimitIsNeverASwipe) {
    platform::InputScript script;
    // At 60 frames per second the first move comes 1.1 s after the press. The larger move one
    // frame later must not revive it.
    script.Press(0, {100, 100}).Move(66, {130, 100}).Move(67, {100, 160}).Release(68);
    Run(script, 70);
    EXPECT_TRUE(swipe->InputCache().empty());
}

TEST_F(SwipeInputTest, APressThatBeginsOverUiIsConsumed) {
    // The UI covers the left half of the screen; the drag leaves it.
    input().SetPointerOverUiQuery([](Vector2 p) { return p.x < 120; });
    platform::InputScript script;
    // The press at x = 100 lies over the UI and the drag ends at 160, outside it. The place of the
    // press decides, so leaving the UI midway does not turn the drag into a swipe.
    script.Drag(0, {100, 100}, {160, 100}, 3);
    Run(script, 6);
    EXPECT_TRUE(swipe->InputCache().empty());
    // A press outside the UI still swipes.
    platform::InputScript next;
    next.Drag(0, {200, 100}, {260, 100});
    Run(next, 4);
    ASSERT_EQ(swipe->InputCache().size(), 1u);
    EXPECT_EQ(swipe->Peek(), kRight);
}

}  // namespace
