/*
 * Tests how queued pointer, key and scroll events become the per-frame state that components read
 * through Input. Events are pushed or scripted at any time, but take effect only when a frame
 * begins; during that frame the state stays fixed. A second change of the same button or key waits
 * for a later frame, so quick clicks and taps are not lost. InputTest steps a Runtime and has a
 * component record what it sees, while the InputSystem tests near the end call BeginFrame
 * themselves. InputSystem::Main is shared by the whole process, so the tests also check that a new
 * Runtime inherits nothing from the last.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// What one reader saw in one frame.
struct Seen {
    bool down = false, held = false, up = false;
    Vector2 position;
    int touches = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 delta;
    // The defaulted comparison lets whole recordings be compared in one expectation.
    bool operator==(const Seen&) const = default;
};

// Records one Seen per Update, so the index in the vector is the frame number. The vector belongs
// to the test, and the pointer has to be set before the first step, as Update uses it unchecked.
struct Reader : Component {
    std::vector<Seen>* frames = nullptr;
    void Update() override {
        Seen s;
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        s.position = Input::mousePosition();
        s.touches = Input::touchCount();
        // GetTouch throws when there is no such touch, so the count has to be checked first.
        if (s.touches > 0) {
            s.phase = Input::GetTouch(0).phase;
            s.delta = Input::GetTouch(0).deltaPosition;
        }
        frames->push_back(s);
    }
};

// Gives each test its own Runtime with one Reader in it. The Runtime is a member, so it exists
// before SetUp attaches the input and creates the object.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Main().SetPointerOverUiQuery(nullptr);
        InputSystem::Main().EnsureAttached();  // a fresh runtime: a clean input
        GameObject::Create("reader")->AddComponent<Reader>()->frames = &seen;
    }
    // Queries set by the tests may refer to their local variables, which are gone by now, while
    // the main input system lives on.
    void TearDown() override { InputSystem::Main().SetPointerOverUiQuery(nullptr); }
    InputSystem& input() { return InputSystem::Main(); }
    Runtime runtime;
    std::vector<Seen> seen;
};

TEST_F(InputTest, ScriptedDragIsReplayedFrameByFrame) {
    InputScript script;
    // Press in frame 3, movement spread over the seven frames 4 to 10, release in frame 11.
    // Thirteen steps cover frames 0 to 12, which leaves one frame after the release.
    script.Press(3, {100, 200}).MoveTo(4, 10, {300, 200}).Release(11);
    input().Play(script);
    runtime.StepFrames(13, 1.0f / 60);
    ASSERT_EQ(seen.size(), 13u);

    for (int f : {0, 1, 2}) EXPECT_FALSE(seen[f].held || seen[f].down || seen[f].up) << f;
    EXPECT_EQ(seen[0].touches, 0);
    EXPECT_TRUE(seen[3].down && seen[3].held && !seen[3].up);
    EXPECT_EQ(seen[3].position, Vector2(100, 200));
    EXPECT_EQ(seen[3].phase, TouchPhase::Began);
    // A new touch has no earlier position, so its first delta is zero, not the jump from the old
    // pointer position.
    EXPECT_EQ(seen[3].delta, Vector2::zero());
    float previousX = 100;
    for (int f = 4; f <= 10; ++f) {
        EXPECT_TRUE(seen[f].held && !seen[f].down && !seen[f].up) << f;
        EXPECT_EQ(seen[f].touches, 1) << f;
        EXPECT_EQ(seen[f].phase, TouchPhase::Moved) << f;
        EXPECT_GT(seen[f].position.x, previousX) << f;
        // The delta is the step since the previous frame, so the deltas add up to the whole drag
        // of 200.
        EXPECT_FLOAT_EQ(seen[f].delta.x, seen[f].position.x - previousX) << f;
        previousX = seen[f].position.x;
    }
    EXPECT_EQ(seen[10].position, Vector2(300, 200));
    EXPECT_TRUE(seen[11].up && !seen[11].held);
    // The touch is still listed in its release frame, with phase Ended, and is gone one frame
    // later. Without that, a reader could never see the end.
    EXPECT_EQ(seen[11].touches, 1);
    EXPECT_EQ(seen[11].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[12].touches, 0);
    EXPECT_FALSE(seen[12].up);
    EXPECT_EQ(seen[12].position, Vector2(300, 200));  // the pointer stays where it was released
    EXPECT_FALSE(input().scriptPlaying());
}

// The second reader updates in the same frames as the first, and the two recordings must match in
// full.
TEST_F(InputTest, AllReadersOfOneFrameSeeTheSameValues) {
    std::vector<Seen> second;
    GameObject::Create("second")->AddComponent<Reader>()->frames = &second;
    input().PushPointerDown(10, 20);
    runtime.Step(0.02f);
    input().PushPointerMove(30, 20);  // pushed mid-run: takes effect in the next frame only
    runtime.Step(0.02f);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(seen, second);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[1].position, Vector2(30, 20));
}

TEST_F(InputTest, AQuickClickBetweenTwoFramesIsNotLost) {
    // Press, moves and release all arrive before the next frame.
    input().PushPointerDown(50, 60);
    input().PushPointerMove(70, 60);
    // The press takes the first frame, and the release has to wait for the second, or no reader
    // would ever see the button held. The press frame keeps its own position although later moves
    // are already queued.
    input().PushPointerUp(80, 60);
    runtime.StepFrames(3, 0.02f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].down && seen[0].held);
    EXPECT_EQ(seen[0].position, Vector2(50, 60));  // the press at its own position
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_TRUE(seen[1].up && !seen[1].held && !seen[1].down);
    EXPECT_EQ(seen[1].position, Vector2(80, 60));
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    // The delta spans everything since the press frame: 80 - 50 = 30, with the move to 70
    // absorbed.
    EXPECT_EQ(seen[1].delta, Vector2(30, 0));
    EXPECT_EQ(seen[2].touches, 0);
    EXPECT_EQ(input().pendingEventCount(), 0u);
}

TEST_F(InputTest, HeldPointerWithoutMovementIsStationary) {
    input().PushPointerDown(5, 5);
    runtime.StepFrames(3, 0.02f);
    // Began lasts a single frame. After that, a touch that hasn't moved is Stationary rather than
    // Moved with a zero delta.
    EXPECT_EQ(seen[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[2].phase, TouchPhase::Stationary);
    EXPECT_TRUE(seen[2].held);
}

TEST_F(InputTest, CancelEndsTheTouchAsCanceled) {
    input().PushPointerDown(5, 5);
    runtime.Step(0.02f);
    // Readers of the mouse button see an ordinary release, while readers of touches can tell from
    // the phase that it was broken off.
    input().ReleaseAll();
    runtime.StepFrames(2, 0.02f);
    EXPECT_TRUE(seen[1].up && !seen[1].held);
    EXPECT_EQ(seen[1].phase, TouchPhase::Canceled);
    EXPECT_EQ(seen[2].touches, 0);
}

// Button 1 is reported as a mouse button, but a touch stands for the primary button and isn't
// created here.
TEST_F(InputTest, SecondaryButtonsMakeNoTouch) {
    input().PushPointerDown(5, 5, 1);
    input().PushPointerDown(5, 5, 7);  // unknown button: ignored
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

// Both keys go down in the first frame, since different keys don't wait for each other. Their
// releases are second changes of the same keys and move to the next frame. "Escape" by name and
// KeyCode::Escape are one key, which is why the second push counts as a repeat.
TEST_F(InputTest, KeysChangeOncePerFrameAndRepeatsAreIgnored) {
    input().PushKey(KeyCode::Escape, true);
    input().PushKey("Escape", true);  // a repeat
    input().PushKey("v", true);
    input().PushKey(KeyCode::Escape, false);
    input().PushKey("v", false);
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::V));
    EXPECT_TRUE(Input::anyKeyDown());
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::backKeyDown());
    // Key names are matched without regard to case.
    EXPECT_TRUE(Input::GetKeyUp("ESCAPE"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::V));
    EXPECT_FALSE(Input::anyKey());
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, AKeyPressedAgainBeforeTheFrameIsNotLost) {
    input().PushKey(KeyCode::Space, true);
    input().PushKey(KeyCode::Space, false);
    input().PushKey(KeyCode::Space, true);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        runtime.Step(0.02f);
        frames.push_back(std::string(Input::GetKeyDown(KeyCode::Space) ? "down" : "") +
                         (Input::GetKeyUp(KeyCode::Space) ? "up" : "") + (Input::GetKey(KeyCode::Space) ? "+" : "-"));
    }
    // Down, up and down again need a frame each: "down+" is the first press, "up-" the release,
    // "down+" the second press, and the final "+" shows the key still held with no new change.
    EXPECT_EQ(frames, (std::vector<std::string>{"down+", "up-", "down+", "+"}));
}

TEST_F(InputTest, KeysWithoutAKeyCodeWorkByName) {
    // A key with no KeyCode is still tracked under its name, so it can be read back by that name
    // in another case.
    input().PushKey("Keypad Enter", true);
    input().PushKey("", true);  // nameless: ignored
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyDown("keypad enter"));
    EXPECT_EQ(input().pendingEventCount(), 0u);
}

TEST_F(InputTest, ScriptedKeysAndScroll) {
    InputScript script;
    // KeyTap presses in frame 1 and releases in frame 2. The two scrolls in frame 2 add up to 1 +
    // 2 = 3, and the sum lasts for that frame only.
    script.KeyTap(1, KeyCode::Escape).Scroll(2, {0, 1}).Scroll(2, {0, 2});
    input().Play(script);
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::backKeyDown());
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::backKeyDown());
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    runtime.Step(0.02f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
}

TEST_F(InputTest, PointerOverUiAsksTheUiLayersQuery) {
    EXPECT_FALSE(Input::IsPointerOverUi());  // no UI: never over it
    std::vector<Vector2> asked;
    // The query is given the pointer position as readers see it and answers whether the UI covers
    // it. It refers to the local vector, so TearDown has to remove it.
    input().SetPointerOverUiQuery([&](Vector2 p) {
        asked.push_back(p);
        return p.y > 900;
    });
    input().PushPointerDown(10, 950);
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    // An unknown finger gives false rather than the exception GetTouch would throw.
    EXPECT_FALSE(Input::IsPointerOverUi(1));  // no such finger
    input().PushPointerMove(10, 100);
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::IsPointerOverUi());
    EXPECT_EQ(asked.back(), Vector2(10, 100));
}

// An error in the UI's query must not stop the code that asked. It counts as "not over the UI" and
// leaves one entry in the log.
TEST_F(InputTest, AThrowingUiQueryReadsFalseAndIsLogged) {
    ScopedLogCapture log;
    input().SetPointerOverUiQuery([](Vector2) -> bool { throw std::runtime_error("ui gone"); });
    EXPECT_FALSE(Input::IsPointerOverUi());
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
}

// Uses plain Runtime objects instead of the fixture, because the test is about what happens when
// one ends and the next begins.
TEST(InputAttachTest, ANewRuntimeStartsWithACleanInput) {
    InputSystem& input = InputSystem::Main();
    {
        Runtime first;
        input.PushPointerDown(10, 10);
        input.PushKey(KeyCode::A, true);
        first.Step(0.02f);
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_EQ(input.attachedRuntime(), &first);
        // Tests the queue as well as the latched state: both must be empty once the runtime is
        // gone, or the next one would start with a key it was never sent.
        input.PushKey(KeyCode::B, true);  // queued, never latched by this runtime
    }
    EXPECT_EQ(input.attachedRuntime(), nullptr);
    EXPECT_FALSE(input.GetMouseButton(0));  // forgotten with the runtime that saw it
    EXPECT_EQ(input.pendingEventCount(), 0u);
    bool askedOld = false;
    {
        Runtime withUi;
        // The assignment is intended: it notes the call and returns true.
        input.SetPointerOverUiQuery([&](Vector2) { return askedOld = true; });
        EXPECT_TRUE(Input::IsPointerOverUi());
    }
    Runtime second;
    // Reset because the query was rightly asked above; from here on the flag shows whether the old
    // one is still in place.
    askedOld = false;
    EXPECT_FALSE(Input::IsPointerOverUi());  // the query of a runtime that is gone is never asked
    EXPECT_FALSE(askedOld);
    second.Step(0.02f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_EQ(input.attachedRuntime(), &second);
}

// Each refused call must leave the script unchanged, hence the check that it is still empty
// afterwards.
TEST(InputScriptTest, BuilderRefusesBadFramesAndOrdersEvents) {
    InputScript s;
    EXPECT_THROW(s.Press(-1, {0, 0}), ArgumentException);
    EXPECT_THROW(s.MoveTo(5, 4, {0, 0}), ArgumentException);
    EXPECT_THROW(s.Drag(0, {0, 0}, {1, 1}, -1), ArgumentException);
    EXPECT_THROW(s.KeyDown(0, KeyCode::None), ArgumentException);
    EXPECT_TRUE(s.empty());

    // Events may be added in any frame order. Within one frame they keep the order in which they
    // were added, so the press comes before the move.
    s.Release(4).Press(2, {1, 1}).Move(2, {2, 2});
    auto at2 = s.EventsAt(2);
    ASSERT_EQ(at2.size(), 2u);
    EXPECT_EQ(at2[0].type, InputEventType::PointerDown);
    EXPECT_EQ(at2[1].position, Vector2(2, 2));
    EXPECT_EQ(s.lastFrame(), 4);
    EXPECT_TRUE(s.EventsAt(3).empty());

    InputScript drag;
    // A drag of 3 presses in frame 0, moves in frames 1 to 3 and releases in frame 4. Frame 2 is
    // two thirds of the way: 30 * 2 / 3 = 20.
    drag.Drag(0, {0, 0}, {30, 0}, 3);
    EXPECT_EQ(drag.EventsAt(2)[0].position, Vector2(20, 0));
    EXPECT_EQ(drag.EventsAt(4)[0].type, InputEventType::PointerUp);
    EXPECT_EQ(drag.EventsAt(4)[0].position, Vector2(30, 0));
}

// An InputSystem of its own needs no Runtime; BeginFrame does the latching by hand. Events pushed
// before it have no effect on what is read.
TEST(InputSystemTest, StandaloneLatchWithoutARuntime) {
    InputSystem input;
    input.PushPointerDown(1, 2);
    EXPECT_FALSE(input.GetMouseButton(0));  // nothing before the frame starts
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Had this counted as a press, the release behind it would have been delayed and the next
    // frame would not report the button as up.
    input.PushPointerDown(3, 4);  // already held: no second press
    input.PushPointerUp(3, 4);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(InputSystemTest, MovesAndScrollsBetweenFramesAreMerged) {
    InputSystem input;
    // Moves keep the last position, while scrolls are added up, so 1000 of each end as position
    // 1000 and a scroll of 1000.
    for (int i = 1; i <= 1000; ++i) {
        input.PushPointerMove(float(i), 0);
        input.PushScroll(0, 1);
    }
    input.BeginFrame();
    EXPECT_EQ(input.mousePosition(), Vector2(1000, 0));
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 1000));

    for (int i = 1; i <= 1000; ++i) input.PushPointerMove(float(i), 5);
    // A run of moves takes one place in the queue, so a fast mouse can't make it grow while no
    // frame begins.
    EXPECT_EQ(input.pendingEventCount(), 1u);
    input.BeginFrame();
    EXPECT_EQ(input.mousePosition(), Vector2(1000, 5));
}

// Windows count y from the top and Input from the bottom, so y becomes height - y: 960 - 100.5 =
// 859.5. Buttons are renumbered too: the window's 1, 2, 3 are left, middle, right, while Input
// uses 0 for left, 1 for right and 2 for middle. Other buttons give -1.
TEST(InputConversionTest, WindowCoordinatesAndButtons) {
    EXPECT_EQ(InputSystem::FromTopLeft(0, 960), 960.0f);
    EXPECT_EQ(InputSystem::FromTopLeft(960, 960), 0.0f);
    EXPECT_EQ(InputSystem::FromTopLeft(100.5f, 960), 859.5f);
    EXPECT_EQ(InputSystem::ButtonFromWindow(1), 0);
    EXPECT_EQ(InputSystem::ButtonFromWindow(3), 1);
    EXPECT_EQ(InputSystem::ButtonFromWindow(2), 2);
    EXPECT_EQ(InputSystem::ButtonFromWindow(4), -1);
    // Names are trimmed and compared without regard to case, and an unknown one gives
    // KeyCode::None instead of an error.
    EXPECT_EQ(KeyCodeFromName(" Left Shift "), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("no such key"), KeyCode::None);
    EXPECT_EQ(KeyCodeName(KeyCode::UpArrow), "up");
}

TEST(ScreenTest, DefaultPortraitSizeAndRefusedSizes) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_THROW(Screen::SetResolution(0, 100), ArgumentException);
    Screen::SetResolution(1080, 1920);
    EXPECT_EQ(Screen::width(), 1080);
    // The screen size is shared by the whole process, so the default has to be put back for tests
    // that run later.
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}

}  // namespace
