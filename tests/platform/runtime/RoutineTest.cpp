/*
 * Checks coroutines that run as routines on a component. StartRoutine runs a routine up to its
 * first wait, and Runtime::Step later resumes it at the point in the frame that its awaitable
 * names. The returned RoutineHandle tells whether the routine still runs, and can be used to stop
 * it or to await it. Routines report through references to a test's locals, while the fixture's
 * Runtime outlives the test body, so a routine whose FrameGuard writes to such a local has to end
 * before the body does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

using namespace platform;

namespace {

constexpr float kDt = 1 / 60.0f;

struct Host : Component {};

// Sets a flag when the coroutine frame that owns it is destroyed.
struct FrameGuard {
    // Each guard is built in place; a temporary copy would set the flag as soon as it died.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Routine WaitGame(float seconds, bool& done, bool& frameGone) {
    // The guard goes both when the body ends and when a suspended frame is dropped. Together with
    // done, the flag tells the two apart.
    FrameGuard guard{&frameGone};
    co_await WaitForSeconds(seconds);
    done = true;
}

Routine WaitReal(float seconds, bool& done, bool& frameGone) {
    FrameGuard guard{&frameGone};
    co_await WaitForSecondsRealtime(seconds);
    done = true;
}

// The id is taken by value because the frame outlives the call: a reference to the caller's
// temporary string would dangle after the first wait.
Routine Steps(std::vector<std::string>& log, std::string id) {
    log.push_back(id + ":0");
    co_await NextFrame{};
    log.push_back(id + ":1@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    log.push_back(id + ":eof@" + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    log.push_back(id + ":fixed@" + std::to_string(Time::frameCount()));
}

struct Fixture : ::testing::Test {
    // Members are initialised in this order, so the Runtime exists before the object and its
    // component are created.
    Runtime runtime;
    GameObject* object = GameObject::Create("host");
    Host* host = object->AddComponent<Host>();
};

using RoutineWaits = Fixture;

}  // namespace

TEST_F(RoutineWaits, GameSecondsHoldWhileTimeScaleIsZeroRealSecondsDoNot) {
    bool gameDone = false, realDone = false, gameGone = false, realGone = false;
    RoutineHandle game = StartRoutine(*host, WaitGame(1.0f, gameDone, gameGone));
    RoutineHandle real = StartRoutine(*host, WaitReal(1.0f, realDone, realGone));
    // Set after both routines have started, so it must affect a wait already under way.
    Time::SetTimeScale(0);
    // 120 frames of 1/60 s are 2 s of real time, twice the wait, while game time stays at 0.
    runtime.StepFrames(120, kDt);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_TRUE(realGone);
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(game.IsRunning());
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);

    Time::SetTimeScale(1);
    // 59 frames make about 0.98 s of game time, just short of the second.
    runtime.StepFrames(59, kDt);
    EXPECT_FALSE(gameDone);
    runtime.Step(kDt);  // 60 frames of 1/60 s of game time
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineWaits, DisablingTheObjectStopsBothKindsAndDestroysTheirFrames) {
    bool gameDone = false, realDone = false, gameGone = false, realGone = false;
    RoutineHandle game = StartRoutine(*host, WaitGame(1.0f, gameDone, gameGone));
    RoutineHandle real = StartRoutine(*host, WaitReal(1.0f, realDone, realGone));
    // About 0.17 s, so both routines are in the middle of their one-second waits.
    runtime.StepFrames(10, kDt);
    // The routines end inside this call; the checks below pass without another Step.
    object->SetActive(false);
    EXPECT_FALSE(game.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(gameGone);
    EXPECT_TRUE(realGone);
    object->SetActive(true);
    // Two seconds would be enough for either wait, so a routine revived by the activation would
    // show itself here.
    runtime.StepFrames(120, kDt);
    EXPECT_FALSE(gameDone);
    EXPECT_FALSE(realDone);
}

TEST_F(RoutineWaits, RealTimeCanMoveIndependentlyOfFrames) {
    bool done = false, gone = false;
    StartRoutine(*host, WaitReal(5.0f, done, gone));
    runtime.Step(kDt);
    // Moves the real clock past the 5 s deadline without running a frame.
    runtime.time().AdvanceRealtime(5.0);
    EXPECT_FALSE(done);  // resumes only at the frame's resume point
    runtime.Step(kDt);
    EXPECT_TRUE(done);
}

TEST_F(RoutineWaits, ResumePointsFollowTheFrameOrder) {
    runtime.time().SetFixedDeltaTime(0.05f);
    std::vector<std::string> log;
    StartRoutine(*host, Steps(log, "r"));
    EXPECT_EQ(log, (std::vector<std::string>{"r:0"}));  // first step inside the call
    runtime.Step(0.02f);  // frame 0: no fixed step yet (0.02 < 0.05)
    // One Step takes the routine through two waits, since the end of the frame comes after the
    // NextFrame resume point. The first Step after the start already counts as the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:0", "r:1@0", "r:eof@0"}));
    runtime.Step(0.02f);  // frame 1: still no fixed step
    EXPECT_EQ(log.size(), 3u);
    runtime.Step(0.02f);  // frame 2: 0.06 s, the first fixed step
    // frameCount reads 2 throughout the third Step, its fixed part included.
    EXPECT_EQ(log.back(), "r:fixed@2");
}

TEST_F(RoutineWaits, RoutinesResumeInStartOrderWithinAResumePoint) {
    std::vector<std::string> log;
    std::vector<RoutineHandle> handles;
    for (const char* id : {"a", "b", "c"}) handles.push_back(StartRoutine(*host, Steps(log, id)));
    runtime.Step(kDt);
    // All three routines pass one resume point before the first of them reaches the next, so the
    // entries are grouped by point and not by routine.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "c:0", "a:1@0", "b:1@0", "c:1@0", "a:eof@0", "b:eof@0",
                                             "c:eof@0"}));
}

namespace {
// Never ends by itself, so the gone flag proves that it was stopped. The count is 1 after the
// start and grows by 1 with each frame.
Routine Counter(int& count, bool& gone) {
    FrameGuard guard{&gone};
    while (true) {
        ++count;
        co_await NextFrame{};
    }
}
Routine Throws(int& count) {
    ++count;
    co_await NextFrame{};
    ++count;
    throw InvalidOperationException("routine failed");
}
Routine Until(std::function<bool()> pred, bool& done) {
    // The predicate moves into the awaitable, so it lives as long as the wait, not just as long as
    // the call that started it.
    co_await WaitUntil(std::move(pred));
    done = true;
}
Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame{};
    log.push_back("child end");
}
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent resumed@" + std::to_string(Time::frameCount()));
}
Routine AwaitHandle(RoutineHandle other, std::vector<std::string>& log) {
    co_await other;
    log.push_back("awaited@" + std::to_string(Time::frameCount()));
}
}  // namespace

TEST_F(RoutineWaits, StopRoutineStopAllAndComponentDestruction) {
    int a = 0, b = 0, c = 0;
    bool aGone = false, bGone = false, cGone = false;
    RoutineHandle ha = StartRoutine(*host, Counter(a, aGone));
    RoutineHandle hb = StartRoutine(*host, Counter(b, bGone));
    runtime.StepFrames(3, kDt);
    // One count from the start and three from the frames.
    EXPECT_EQ(a, 4);
    // Destroys the suspended frame at once, which is why aGone is already set on the next line.
    StopRoutine(ha);
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(ha.IsRunning());
    runtime.Step(kDt);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    StopAllRoutines(*host);
    EXPECT_TRUE(bGone);
    EXPECT_FALSE(hb.IsRunning());

    // Disabling the component alone keeps its routines; destroying it stops them.
    RoutineHandle hc = StartRoutine(*host, Counter(c, cGone));
    host->SetEnabled(false);
    runtime.Step(kDt);
    // One count from the start and one from a frame run with the component disabled.
    EXPECT_EQ(c, 2);
    Object::Destroy(host);
    EXPECT_TRUE(hc.IsRunning());
    runtime.Step(kDt);  // still resumed in the frame of the Destroy, stopped at its end
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_TRUE(cGone);
}

TEST_F(RoutineWaits, ExceptionInAStepEndsOnlyThatRoutine) {
    ScopedLogCapture log;
    int thrower = 0, other = 0;
    bool gone = false;
    RoutineHandle bad = StartRoutine(*host, Throws(thrower));
    RoutineHandle good = StartRoutine(*host, Counter(other, gone));
    runtime.StepFrames(3, kDt);
    // One count from the start and one in the first frame, right before the throw; the two later
    // frames do not resume it.
    EXPECT_EQ(thrower, 2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(other, 4);
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "routine failed"));
    // The surviving routine refers to locals of this test: end it while they still exist.
    StopRoutine(good);
    EXPECT_TRUE(gone);
}

TEST_F(RoutineWaits, ConditionsAreCheckedFromTheNextFrame) {
    bool flag = true, done = false;
    int asked = 0;
    // The flag is already true, yet StartRoutine does not ask the condition; the first question
    // comes in the next Step.
    StartRoutine(*host, Until([&] { ++asked; return flag; }, done));
    EXPECT_EQ(asked, 0);
    runtime.Step(kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(asked, 1);

    ScopedLogCapture log;
    bool never = false;
    // A condition that throws ends its routine like a throwing step does, so the code after the
    // wait never runs.
    RoutineHandle h = StartRoutine(*host, Until([]() -> bool { throw InvalidOperationException("bad condition"); }, never));
    runtime.Step(kDt);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(never);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "bad condition"));
}

TEST_F(RoutineWaits, AwaitingAChildRoutineOrAHandle) {
    std::vector<std::string> log;
    RoutineHandle parent = StartRoutine(*host, Parent(log));
    RoutineHandle waiter = StartRoutine(*host, AwaitHandle(parent, log));
    // Starting the parent also runs the child's first step. The waiter has no entry because it
    // suspends before it logs.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    runtime.Step(kDt);
    // The whole chain unwinds in one frame: the child's end resumes the parent, and the parent's
    // end resumes the waiter.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent resumed@0",
                                             "awaited@0"}));
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_FALSE(waiter.IsRunning());
}

TEST_F(RoutineWaits, StartingOnAnInactiveObjectIsRefused) {
    ScopedLogCapture log;
    object->SetActive(false);
    int count = 0;
    bool gone = false;
    // A refused routine does not even run its first step, so count stays 0 where a normal start
    // would give 1. The caller still gets a handle, one that is not running.
    RoutineHandle h = StartRoutine(*host, Counter(count, gone));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    runtime.Step(kDt);
    EXPECT_EQ(count, 0);
}

namespace {
Routine DestroysItsOwner(Component& owner, int& steps, bool& gone) {
    FrameGuard guard{&gone};
    ++steps;
    co_await NextFrame{};
    ++steps;
    // A coroutine frame can be destroyed only while suspended, so the body runs on to the next
    // co_await. The owner reference dangles from here on and must not be used.
    Object::DestroyImmediate(owner.gameObject());
    co_await NextFrame{};  // never resumed: the owner is gone
    ++steps;
}
// The handle comes by reference because the first step runs inside StartRoutine, before the caller
// has assigned it. A copy would stay empty, and the wait before StopRoutine gives the assignment
// time to happen.
Routine StopsItself(RoutineHandle& self, int& steps) {
    ++steps;
    co_await NextFrame{};
    StopRoutine(self);
    co_await NextFrame{};
    ++steps;
}
}  // namespace

TEST_F(RoutineWaits, ARoutineThatEndsItsOwnerOrItselfIsNotResumedAgain) {
    int steps = 0;
    bool gone = false;
    RoutineHandle h = StartRoutine(*host, DestroysItsOwner(*host, steps, gone));
    runtime.StepFrames(3, kDt);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(h.IsRunning());

    GameObject* other = GameObject::Create("other");
    auto* owner = other->AddComponent<Host>();
    int selfSteps = 0;
    RoutineHandle self;
    self = StartRoutine(*owner, StopsItself(self, selfSteps));
    runtime.StepFrames(3, kDt);
    EXPECT_EQ(selfSteps, 1);
    EXPECT_FALSE(self.IsRunning());
    // Both routines are out of the scheduler's list too, not merely marked as ended.
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}
