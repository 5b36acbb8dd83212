/*
 * Runs endless routines through the manager and counts their steps to see when they start,
 * continue and stop. Begin runs a routine up to its first wait, each runtime frame resumes it
 * once, and Stop or Unload ends it. The counters are therefore one higher than the number of
 * frames stepped.
 */
#include <gtest/gtest.h>

#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineManager.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

// Loops until it is stopped from outside, so the counter behind the pointer must outlive the
// routine's last step.
platform::Routine CountFrames(int* frames) {
    while (true) {
        ++*frames;
        co_await platform::NextFrame{};
    }
}

class CoroutineManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = CoroutineManager::Create();
        runtime.Step(1.0f / 60.0f);
    }

    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    CoroutineManager* manager = nullptr;
};

TEST_F(CoroutineManagerTest, BeginRunsTheFirstStepAtOnce) {
    int frames = 0;
    platform::RoutineHandle handle = manager->Begin(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    runtime.StepFrames(2, 1.0f / 60.0f);
    // One step from Begin plus two frames.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(manager->Init()->CurrentState(), PromiseState::Resolved);
}

TEST_F(CoroutineManagerTest, BeginIntoAHandleLeavesThePreviousRoutineRunning) {
    int first = 0;
    int second = 0;
    platform::RoutineHandle current;
    manager->Begin(CountFrames(&first), current);
    platform::RoutineHandle firstHandle = current;
    // Overwrites the handle without stopping the first routine, so the copy kept above is the
    // remaining way to reach it.
    manager->Begin(CountFrames(&second), current);
    EXPECT_FALSE(current == firstHandle);

    manager->Stop(current);
    EXPECT_FALSE(current.IsRunning());
    // Stop also empties the handle it was given, so it equals a default one.
    EXPECT_TRUE(current == platform::RoutineHandle());
    runtime.StepFrames(3, 1.0f / 60.0f);
    // The first routine made 1 + 3 steps; the second was stopped after its starting step.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(firstHandle.IsRunning());

    // An empty handle: nothing happens.
    platform::RoutineHandle empty;
    manager->Stop(empty);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(first, 5);
}

TEST_F(CoroutineManagerTest, RoutinesStopWithTheManagersObject) {
    int frames = 0;
    platform::RoutineHandle handle = manager->Begin(CountFrames(&frames));
    manager->Unload();
    // The routine ends during Unload, without waiting for another frame.
    EXPECT_FALSE(handle.IsRunning());
    runtime.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace vantor::core
