/*
 * Pins down the order of work within a frame, and the clocks and lifetime of the runtime that
 * drives it. Components, coroutines, hooks and a renderer write a line to a shared journal as they
 * run, and the tests compare the whole journal after a Step, so an extra, missing or misplaced
 * call fails. Hooks are sorted by slot first and by attach order within a slot. The time tests
 * read the static Time functions, which follow the one current Runtime, so a test needs its
 * runtime alive while it reads them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// The journal pointer must be set before the first step, since the callbacks write through it
// unchecked.
struct Phases : Component {
    Journal* j = nullptr;
    void Start() override { j->push_back("Start"); }
    // deltaTime() depends on the phase: inside FixedUpdate it is the fixed step (0.02), inside
    // Update the frame's own delta (0.03).
    void FixedUpdate() override { j->push_back("FixedUpdate dt=" + std::to_string(Time::deltaTime())); }
    void Update() override { j->push_back("Update dt=" + std::to_string(Time::deltaTime())); }
    void LateUpdate() override { j->push_back("LateUpdate"); }
    void OnDestroy() override { j->push_back("OnDestroy"); }
};

// Lives on an object destroyed before the step, so its entry shows when a pending destruction is
// carried out.
struct Doomed : Component {
    Journal* j = nullptr;
    void OnDestroy() override { j->push_back("destroyed"); }
};

struct RecordingRenderer : IRenderer {
    Journal* j = nullptr;
    void Render() override { j->push_back("render"); }
};

// The coroutine keeps a reference to the journal across its waits, so the journal must outlive the
// routine.
Routine Waits(Journal& j) {
    co_await NextFrame{};
    j.push_back("routine next-frame");
    co_await WaitForEndOfFrame{};
    j.push_back("routine end-of-frame");
}

Routine FixedWait(Journal& j) {
    co_await WaitForFixedUpdate{};
    j.push_back("routine fixed");
}

}  // namespace

TEST(FrameLoop, StepRunsTheDocumentedOrder) {
    // Declared before the runtime, so it is destroyed after it and stays valid for callbacks that
    // run during teardown.
    Journal j;
    Runtime runtime;
    runtime.time().SetFixedDeltaTime(0.02f);
    GameObject* go = GameObject::Create("phases");
    auto* phases = go->AddComponent<Phases>();
    phases->j = &j;
    // Leaves 0.01 s towards the next fixed step; the entries of this warm-up frame are then
    // dropped.
    runtime.Step(0.01f);  // Start and one plain frame, no fixed step yet
    j.clear();

    auto renderer = std::make_shared<RecordingRenderer>();
    renderer->j = &j;
    runtime.SetRenderer(renderer);
    // Attached in reverse: the slots' order decides, not the attach order.
    const std::pair<FrameSlot, const char*> slots[] = {
        {FrameSlot::Autoplay, "autoplay"},    {FrameSlot::Audio, "audio"},     {FrameSlot::AppWork, "app work"},
        {FrameSlot::Network, "network"},      {FrameSlot::Physics, "physics"}, {FrameSlot::Controls, "controls"},
        {FrameSlot::UiPointer, "ui pointer"}, {FrameSlot::Input, "input"},     {FrameSlot::AssetQueue, "asset queue"}};
    // Each hook owns a copy of its name, because it runs long after the loop variable is gone.
    for (auto [slot, name] : slots) runtime.AddHook(slot, [&j, name = std::string(name)] { j.push_back(name); });
    StartRoutine(*phases, Waits(j));
    StartRoutine(*phases, FixedWait(j));
    auto* doomed = GameObject::Create("doomed")->AddComponent<Doomed>();
    doomed->j = &j;
    // Destroy only marks the object here: its OnDestroy comes at the very end of the frame, after
    // rendering and the end-of-frame routines.
    Object::Destroy(doomed->gameObject());

    // 0.01 + 0.03 = 0.04 s of game time: two fixed steps of 0.02.
    runtime.Step(0.03f);
    // Each fixed step runs FixedUpdate and then physics. The fixed routine waits once, so it
    // resumes after the first step only. The next-frame routine resumes between Update and
    // LateUpdate.
    EXPECT_EQ(j, (Journal{"asset queue", "input", "ui pointer", "controls", "FixedUpdate dt=0.020000", "physics",
                          "routine fixed", "FixedUpdate dt=0.020000", "physics", "Update dt=0.030000", "network",
                          "app work", "routine next-frame", "LateUpdate", "audio", "autoplay", "render",
                          "routine end-of-frame", "destroyed"}));
    EXPECT_EQ(runtime.time().frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.04f);
    EXPECT_FLOAT_EQ(Time::time(), 0.04f);
}

TEST(FrameLoop, HooksRunInTheirSlotInAttachOrder) {
    Journal j;
    Runtime runtime;
    auto add = [&](FrameSlot slot, std::string name) {
        return runtime.AddHook(slot, [&j, name] { j.push_back(name); });
    };
    add(FrameSlot::AppWork, "work 1");
    add(FrameSlot::Network, "poll");
    add(FrameSlot::AppWork, "work 2");
    // The shorthands attach to the last slot of their group.
    runtime.AddFrameCallback([&] { j.push_back("frame callback"); });
    runtime.AddPreFrameHook([&] { j.push_back("pre-frame hook"); });
    add(FrameSlot::Controls, "drags");
    add(FrameSlot::Input, "latch");
    EXPECT_EQ(runtime.HookCount(FrameSlot::AppWork), 3u);
    EXPECT_EQ(runtime.HookCount(FrameSlot::Controls), 2u);
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"latch", "pre-frame hook", "drags", "poll", "work 1", "work 2", "frame callback"}));

    // An empty function is ignored and gives token 0, whereas a slot number one past the last is
    // an error and throws.
    EXPECT_EQ(runtime.AddHook(FrameSlot::Audio, nullptr), 0u);
    EXPECT_THROW(runtime.AddHook(FrameSlot(kFrameSlotCount), [] {}), ArgumentException);
}

TEST(FrameLoop, WorkAttachedFromAnEarlierSlotWaitsForTheGroupsNextRun) {
    // A network answer that queues next-frame work must not see it run in the same frame.
    Journal j;
    Runtime runtime;
    // Makes the answer queue its hooks once; otherwise every frame would attach another pair.
    bool queued = false;
    CallbackToken late = runtime.AddHook(FrameSlot::Autoplay, [&] { j.push_back("autoplay"); });
    runtime.AddHook(FrameSlot::Network, [&] {
        j.push_back("answer");
        if (queued) return;
        queued = true;
        // AppWork belongs to the same group as Network, whose run is already under way, so this
        // hook first runs in the next frame.
        runtime.AddHook(FrameSlot::AppWork, [&] { j.push_back("next-frame work"); });
        runtime.AddHook(FrameSlot::Audio, [&] {
            j.push_back("audio");
            runtime.RemoveCallback(late);
        });
    });
    // A later group (after LateUpdate) takes the new hook in this frame; the removal made inside
    // the late group spares the autoplay hook once.
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"answer", "audio", "autoplay"}));
    j.clear();
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"answer", "next-frame work", "audio"}));
}

// Four frames of 0.25 s at half speed add up to 0.5 s of game time and 1 s of unscaled time.
// Without an installed source, real time follows the unscaled steps.
TEST(FrameLoop, TimeScaleAffectsGameTimeOnly) {
    Runtime runtime;
    runtime.time().SetTimeScale(0.5f);
    runtime.StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 4);

    // Refused values keep the previous ones.
    Time::SetTimeScale(-1);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    Time::SetFixedDeltaTime(0);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);

    // An installed real-time source decides real time alone.
    double now = 100;
    // The source is asked at each read: the step of 0.25 s doesn't move real time, and changing
    // now does so without a step.
    runtime.time().SetRealtimeSource([&] { return now; });
    runtime.Step(0.25f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 100.0);
    now = 103.5;
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 103.5);
}

TEST(FrameLoop, GameTimeSumsDoNotDriftOverLongRuns) {
    Runtime runtime;
    const float dt = 1 / 60.0f;
    runtime.StepFrames(60 * 60 * 10, dt);  // ten minutes at 60 frames per second
    // The step is widened to double before multiplying, so the expected value contains the
    // rounding of the float step but no error from summing 36000 of them.
    double expected = double(dt) * 36000;
    EXPECT_DOUBLE_EQ(runtime.time().timeAsDouble(), expected);
    EXPECT_EQ(Time::time(), float(expected));
}

// Setting a time makes the clock manual, and it then moves only when told to, until
// UseSystemClock.
TEST(FrameLoop, UnixClockCanBeFixedAndMoved) {
    Runtime runtime;
    UnixClock& clock = runtime.unixClock();
    EXPECT_FALSE(clock.isManual());
    EXPECT_GT(clock.Seconds(), 1600000000);  // the system clock
    clock.SetSeconds(1700000000);
    EXPECT_EQ(clock.Milliseconds(), 1700000000000);
    clock.Advance(1500);
    // Advance takes milliseconds, and whole seconds round down: 1700000001.5 reads as 1700000001.
    // Below zero they still round down, so -1 ms is second -1 and not 0.
    EXPECT_EQ(clock.Seconds(), 1700000001);
    EXPECT_EQ(clock.Milliseconds(), 1700000001500);
    clock.SetMilliseconds(-1);
    EXPECT_EQ(clock.Seconds(), -1);
    clock.UseSystemClock();
    EXPECT_GT(clock.Seconds(), 1600000000);
}

TEST(FrameLoop, OneRuntimeAtATimeAndCleanTeardown) {
    {
        Runtime runtime;
        EXPECT_EQ(Runtime::Current(), &runtime);
        // The second constructor throws while the first runtime exists, and the failed attempt
        // must leave the first one current.
        EXPECT_THROW(Runtime second, InvalidOperationException);
        EXPECT_EQ(Runtime::Current(), &runtime);
    }
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(World::Current(), nullptr);
    // The static time functions stay callable without a runtime and then report zero.
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Runtime again;
    EXPECT_EQ(Runtime::Current(), &again);
}
