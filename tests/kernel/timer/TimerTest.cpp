/*
 * Checks when the timer's waits resolve, down to the point within a frame, and what happens on
 * cancel, unload and failure. The fixture runs a real runtime one frame at a time and has hooks
 * that note the last marker passed, so a test can compare frame number and stage. Requests are
 * queued and picked up by the timer's step in the next frame that runs it; waits that take longer
 * then continue as routines. Promises are mostly watched before stepping, and their state is read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

namespace vantor::core {
namespace {

using platform::LogLevel;

// Every step uses this same length, so waits in seconds turn into a predictable number of frames.
constexpr float kFrame = 1.0f / 60.0f;

// Where in a frame something happened: the frame's number and the last marker passed.
struct Moment {
    // Frames count from 0, so -1 means that the moment has not come.
    int64_t frame = -1;
    std::string stage;
    friend bool operator==(const Moment&, const Moment&) = default;
};

// Lets the test framework print both parts when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Moment& m) { return os << "(" << m.frame << ", " << m.stage << ")"; }

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer = CoroutineTimer::Create();
        runtime.AddPreFrameHook([this] { stage = "pre"; });
        runtime.AddFixedStepHook([this] { stage = "fixed"; });
        // Update handlers run before the timer works through its queue, so whatever the queue
        // resolves is recorded under "timer".
        timer->AddOnUpdate([this] { stage = "timer"; });
        runtime.AddFrameCallback([this] {
            stage = "updates";
            // Runs after the timer's step in the same frame, which lets a test ask for or cancel
            // something late in a frame.
            if (onFrameCallback) onFrameCallback();
        });
        runtime.AddLateFrameCallback([this] { stage = "late"; });
        // Frame 0 wakes everything; the cases start at frame 1.
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step(kFrame);
            // Anything that happens outside a step is recorded as "between" and cannot be mistaken
            // for the last stage of the frame.
            stage = "between";
        }
    }
    Moment Now() const { return {platform::Time::frameCount(), stage}; }

    // Records the moment `promise` resolves.
    std::shared_ptr<Moment> Watch(const IPromisePtr<>& promise) {
        // Shared between the callback and the caller, so the promise may resolve after the caller
        // has let go of it. It keeps frame -1 if the promise does not resolve.
        auto moment = std::make_shared<Moment>();
        promise->Done([this, moment] { *moment = Now(); });
        return moment;
    }

    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    CoroutineTimer* timer = nullptr;
    std::string stage = "between";
    std::function<void()> onFrameCallback;
};

TEST_F(TimerTest, WaitsResolveAtTheirPointOfTheFrame) {
    runtime.time().SetFixedDeltaTime(0.01f);  // at least one fixed step in every frame
    struct Case {
        const char* name;
        std::function<IPromisePtr<>(ITimer&)> ask;
        bool askAfterTimerStep;  // asked in frame N after the timer's step instead of before frame N
        // Counted from the number read before stepping, which already belongs to the frame about
        // to run; 0 is therefore the very next step.
        int frameOffset;
        const char* stage;
    };
    // Asking after the timer's step costs one frame, because the queue has been worked through by
    // then. A fixed step comes before the timer within a frame, so that wait can end in the
    // following frame at the earliest. For 0.04 s, two frames give 0.033 and three give 0.05.
    const Case cases[] = {
        {"next frame, asked before the step", [](ITimer& t) { return t.WaitForNextFrame(); }, false, 0, "late"},
        {"next frame, asked after the step", [](ITimer& t) { return t.WaitForNextFrame(); }, true, 1, "late"},
        {"condition already true", [](ITimer& t) { return t.WaitUntil([] { return true; }); }, false, 0, "timer"},
        {"condition already true, asked late", [](ITimer& t) { return t.WaitUntil([] { return true; }); }, true, 1,
         "timer"},
        {"main thread", [](ITimer& t) { return t.WaitForMainThread(); }, false, 0, "timer"},
        {"fixed step", [](ITimer& t) { return t.WaitForFixedUpdate(); }, false, 1, "fixed"},
        // 0.04 s at 60 fps: the third frame after the start passes it.
        {"game seconds", [](ITimer& t) { return t.WaitFor(0.04f); }, false, 3, "updates"},
        {"real seconds", [](ITimer& t) { return t.WaitForUnscaled(0.04f); }, false, 3, "updates"},
        {"no actions", [](ITimer& t) { return t.WaitForAll({}); }, false, 0, "timer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t n = platform::Time::frameCount();
        std::shared_ptr<Moment> resolved;
        if (c.askAfterTimerStep) {
            onFrameCallback = [&] {
                resolved = Watch(c.ask(*timer));
                // Asks once: left in place, the callback would ask again in each of the six frames
                // and replace the recorded result.
                onFrameCallback = nullptr;
            };
        } else {
            resolved = Watch(c.ask(*timer));
        }
        // Six frames are more than the largest offset of 3, so a wait that resolves too late is
        // still recorded and shown with its wrong moment.
        Step(6);
        EXPECT_EQ(*resolved, (Moment{n + c.frameOffset, c.stage}));
    }
}

TEST_F(TimerTest, WaitForAllRunsOneActionPerFrameAndReportsProgress) {
    std::vector<Moment> ran;
    std::vector<float> progress;
    const int64_t n = platform::Time::frameCount();
    auto promise = timer->WaitForAll({[&] { ran.push_back(Now()); }, [&] { ran.push_back(Now()); },
                                      [&] { ran.push_back(Now()); }});
    // Registered before the first step, so the report made by the first action is not missed.
    promise->Progress([&](float p) { progress.push_back(p); });
    auto resolved = Watch(promise);
    Step(5);
    // The first action runs in the timer's step that starts the routine; the others run where
    // routines resume, one frame apart.
    EXPECT_EQ(ran, (std::vector<Moment>{{n, "timer"}, {n + 1, "updates"}, {n + 2, "updates"}}));
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    // The promise resolves one frame after the third action, although progress had already reached
    // 1.
    EXPECT_EQ(*resolved, (Moment{n + 3, "updates"}));
}

TEST_F(TimerTest, EvaluateReportsTheElapsedFractionComputedInFloat) {
    // The last duration is the edge case: dividing by 0 gives infinity, the loop below adds
    // nothing, and 0 followed by 1 is expected.
    for (float duration : {0.5f, 0.1f, 0.0f}) {
        SCOPED_TRACE(duration);
        // What the frames must give: 0, then t += dt / duration while t <= 1, then 1.
        std::vector<float> expected{0.0f};
        // The sum is built with the same float steps as in the timer. For 0.1 s each step is about
        // 0.167, and rounding decides whether the sixth sum still counts as at most 1, so an exact
        // formula could expect one call too many or too few.
        float t = kFrame / duration;
        while (t <= 1.0f) {
            expected.push_back(t);
            t += kFrame / duration;
        }
        expected.push_back(1.0f);

        std::vector<float> seen;
        std::vector<int64_t> frames;
        auto resolved = Watch(timer->Evaluate(duration, [&](float v) {
            seen.push_back(v);
            frames.push_back(platform::Time::frameCount());
        }));
        const int64_t n = platform::Time::frameCount();
        // The three extra frames would reveal calls made after the final one.
        Step(static_cast<int>(expected.size()) + 3);
        EXPECT_EQ(seen, expected);
        ASSERT_EQ(frames.size(), expected.size());
        // One call per frame from the starting step on; resolved in the frame of the final call.
        EXPECT_EQ(frames.front(), n);
        // With one call per frame, k calls starting in frame n end in frame n + k - 1.
        EXPECT_EQ(frames.back(), n + static_cast<int64_t>(expected.size()) - 1);
        EXPECT_EQ(resolved->frame, frames.back());
    }
}

TEST_F(TimerTest, TimeScaleZeroHoldsGameTimeOnly) {
    runtime.time().SetTimeScale(0.0f);
    const double start = platform::Time::realtimeSinceStartupAsDouble();
    auto scaled = Watch(timer->WaitFor(2.0f));
    // Negative until the real-time wait ends, which the check after 100 frames relies on.
    double unscaledAt = -1;
    timer->WaitForUnscaled(2.0f)->Done([&] { unscaledAt = platform::Time::realtimeSinceStartupAsDouble(); });
    // With scale 0 an evaluation never gets past 0.
    std::vector<float> fractions;
    timer->Evaluate(1.0f, [&](float v) { fractions.push_back(v); });

    // 100 frames are about 1.67 s, still short of 2; the next 200 bring the total to 5 s.
    Step(100);
    EXPECT_LT(unscaledAt, 0);
    Step(200);
    EXPECT_EQ(scaled->frame, -1);
    ASSERT_GE(unscaledAt, 0);
    EXPECT_GE(unscaledAt - start, 2.0);
    // The wait may end up to two frames late, since it is noticed at a frame and not at the exact
    // time.
    EXPECT_LT(unscaledAt - start, 2.0 + 2 * kFrame);
    // The callback keeps being called once in each of the 300 frames, although game time stands
    // still.
    ASSERT_EQ(fractions.size(), 300u);
    for (float f : fractions) EXPECT_EQ(f, 0.0f);

    // Game time moves again: the scaled wait goes on from where it stood.
    runtime.time().SetTimeScale(1.0f);
    // 125 frames give about 2.08 s of game time, just enough for the full 2 s wait.
    Step(125);
    EXPECT_NE(scaled->frame, -1);
}

TEST_F(TimerTest, CancelRules) {
    // Asked for in this frame before the step: the routine has not started, so nothing is cancelled.
    auto early = timer->WaitForNextFrame();
    auto earlyResolved = Watch(early);
    EXPECT_FALSE(timer->Cancel(early));
    Step();
    EXPECT_NE(earlyResolved->frame, -1);

    // One frame after it was asked for, the wait is running: cancelled for good.
    auto running = timer->WaitFor(2.0f);
    auto runningResolved = Watch(running);
    Step();
    // The step started the routine, and from then on the wait is listed and can be cancelled.
    EXPECT_EQ(timer->ActiveCount(), 1);
    EXPECT_TRUE(timer->Cancel(running));
    EXPECT_FALSE(timer->Cancel(running));
    EXPECT_EQ(timer->ActiveCount(), 0);
    // 200 frames are about 3.3 s, well past the 2 s the wait would have taken.
    Step(200);
    EXPECT_EQ(runningResolved->frame, -1);
    EXPECT_EQ(running->CurrentState(), PromiseState::Pending);

    // Cancelled in the frame it started, after the timer's step: it must not resolve at frame end.
    auto sameFrame = timer->WaitForNextFrame();
    auto sameFrameResolved = Watch(sameFrame);
    bool cancelled = false;
    onFrameCallback = [&] {
        // The wait started earlier in this frame and would resolve in its late stage, so this is
        // the last chance to stop it.
        cancelled = timer->Cancel(sameFrame);
        onFrameCallback = nullptr;
    };
    Step(3);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(sameFrameResolved->frame, -1);

    // Nothing to cancel.
    EXPECT_FALSE(timer->Cancel(nullptr));
    auto mainThread = timer->WaitForMainThread();
    // A wait for the main thread is a queued action with no routine behind it, so cancelling is
    // refused and it still resolves.
    EXPECT_FALSE(timer->Cancel(mainThread));
    Step();
    EXPECT_EQ(mainThread->CurrentState(), PromiseState::Resolved);
    // A promise the timer did not hand out is refused in the same way.
    IPromisePtr<> foreign = Promise<>::Create();
    EXPECT_FALSE(timer->Cancel(foreign));
    // A finished wait is no longer listed.
    auto finished = timer->WaitForNextFrame();
    Step();
    EXPECT_EQ(finished->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(timer->Cancel(finished));
    EXPECT_EQ(timer->ActiveCount(), 0);
    // Refused cancels are an ordinary answer and leave no error in the log.
    EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Exception), 0u);
}

TEST_F(TimerTest, UnloadStopsRunningWaitsAndLeavesThemPending) {
    auto running = timer->WaitFor(0.1f);
    auto until = timer->WaitUntil([] { return false; });
    // Starts the first two routines, so that Unload meets both running and queued waits.
    Step();
    auto queued = timer->WaitForNextFrame();  // its routine never starts
    // As the App does: through the module contract.
    IModule& module = *timer;
    EXPECT_EQ(module.Init()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(dynamic_cast<ITimer*>(&module), timer);
    module.Unload();
    // 30 frames are 0.5 s, enough for the 0.1 s wait to have resolved had it survived.
    Step(30);
    EXPECT_EQ(running->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(until->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(queued->CurrentState(), PromiseState::Pending);
    // Looks at the runtime itself, so a routine left behind by the timer would be noticed.
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

TEST_F(TimerTest, AWaitAskedForByAResolvedWaitStartsInTheSameStep) {
    std::shared_ptr<Moment> second;
    const int64_t n = platform::Time::frameCount();
    // The callback runs while the timer is working through its queue and adds a new entry to it.
    // That entry is handled before the step ends, so both waits share one frame.
    timer->WaitForMainThread()->Done([&] { second = Watch(timer->WaitUntil([] { return true; })); });
    Step();
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (Moment{n, "timer"}));
}

TEST_F(TimerTest, FailuresEndTheStepOrTheRoutineAndKeepTheRest) {
    // A queued action that throws ends the step; the actions behind it run in the next one.
    auto first = timer->WaitForMainThread();
    first->Done([] { throw std::runtime_error("action failed"); });
    auto second = timer->WaitForMainThread();
    Step();
    // The promise was settled before its callback threw, so the failure does not change its state.
    EXPECT_EQ(first->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(second->CurrentState(), PromiseState::Pending);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "action failed"));
    Step();
    EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);

    // A throwing OnUpdate handler ends the step before the queue runs.
    bool throwOnce = true;
    auto token = timer->AddOnUpdate([&] {
        // The exchange makes only the first call throw; the handler stays registered and the next
        // step goes through.
        if (std::exchange(throwOnce, false)) throw std::runtime_error("update failed");
    });
    auto third = timer->WaitForMainThread();
    Step();
    // The handler failed before the queue was reached, so the action is kept for the next step and
    // not lost.
    EXPECT_EQ(third->CurrentState(), PromiseState::Pending);
    Step();
    EXPECT_EQ(third->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(timer->RemoveOnUpdate(token));
    // The token was used up by the first removal.
    EXPECT_FALSE(timer->RemoveOnUpdate(token));

    // Routines whose own code throws end; their waits stay pending, others go on.
    int calls = 0;
    auto condition = timer->WaitUntil([&]() -> bool {
        // Fails on the second check, so the routine has already waited through a frame when it
        // ends.
        if (++calls == 2) throw std::runtime_error("condition failed");
        return false;
    });
    auto actions = timer->WaitForAll({[] {}, [] { throw std::runtime_error("second action failed"); }, [] {}});
    // The fraction passes 0.5 partway through the 0.1 s, after several good calls.
    auto evaluation = timer->Evaluate(0.1f, [](float t) {
        if (t > 0.5f) throw std::runtime_error("callback failed");
    });
    auto healthy = timer->WaitForNextFrame();
    // 20 frames are about 0.33 s, more than any of these waits would need if nothing threw.
    Step(20);
    for (const char* text : {"condition failed", "second action failed", "callback failed"})
        EXPECT_TRUE(log->Contains(LogLevel::Exception, text)) << text;
    EXPECT_EQ(condition->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(actions->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(evaluation->CurrentState(), PromiseState::Pending);
    // The fourth wait was queued behind the failing ones and is not held up by them.
    EXPECT_EQ(healthy->CurrentState(), PromiseState::Resolved);
}

TEST_F(TimerTest, WorkerThreadsHandOverToTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    IPromisePtr<> fromWorker;
    IPromisePtr<> waitFromWorker;
    int updates = 0;
    std::thread worker([&] {
        fromWorker = timer->WaitForMainThread();
        waitFromWorker = timer->WaitForNextFrame();
        timer->AddOnUpdate([&] { ++updates; });
    });
    // The join must come before the promises are read: it makes the worker's writes to the two
    // locals visible here.
    worker.join();
    std::thread::id resolvedOn;
    // No frame has run since the request, so the promise is still pending and the callback will
    // run in the step below.
    fromWorker->Done([&] { resolvedOn = std::this_thread::get_id(); });
    EXPECT_FALSE(timer->Cancel(fromWorker));
    Step();
    EXPECT_EQ(resolvedOn, mainThread);
    EXPECT_EQ(waitFromWorker->CurrentState(), PromiseState::Resolved);
    Step(2);
    // The handler added by the worker runs in each of the three frames.
    EXPECT_EQ(updates, 3);
}

TEST_F(TimerTest, TimerStepsOnlyWhileItsObjectIsActive) {
    int updates = 0;
    timer->AddOnUpdate([&] { ++updates; });
    // An inactive object gets no updates, so neither handlers nor queue run, but what is asked for
    // meanwhile stays queued.
    timer->gameObject()->SetActive(false);
    auto queued = timer->WaitForMainThread();
    Step(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(queued->CurrentState(), PromiseState::Pending);
    timer->gameObject()->SetActive(true);
    Step();
    // The count is 1 and not 4: frames missed while inactive are not made up.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(queued->CurrentState(), PromiseState::Resolved);
}

}  // namespace
}  // namespace vantor::core
