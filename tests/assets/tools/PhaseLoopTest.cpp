/*
 * Steps a PhaseLoop of strings by fixed amounts and checks the order of what it reports. Phases
 * built by MakePhase and a listener on the loop's state append to one list of strings, so state
 * changes, starts and completions compare as a single sequence. The listener has to be attached
 * before SetLoop, because an auto-activated loop reports its first phase during that call. Tests
 * clear the list before the part they want to look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tools/PhaseLoop.h"

namespace vantor::core {
namespace {

using Phase = shareddata::Phase<std::string>;

// The callbacks keep `events` as a raw pointer, so the vector must still exist whenever the loop
// runs them.
Phase MakePhase(std::string state, float time, float speed, int iterations, std::vector<std::string>* events) {
    Phase phase;
    phase.state = state;
    phase.speed = speed;
    phase.iterations = iterations;
    phase.time = [time] { return time; };
    phase.onStart = [events, state] { events->push_back("start " + state); };
    phase.onComplete = [events, state] { events->push_back("complete " + state); };
    return phase;
}

class PhaseLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.State().AddOnValueChanged([this](std::string value) { events.push_back("state " + value); });
    }
    // A (time 1, speed 1, two iterations) and B (time 0.5, speed 2, one iteration).
    std::vector<Phase> TwoPhases() { return {MakePhase("A", 1.0f, 1.0f, 2, &events), MakePhase("B", 0.5f, 2.0f, 1, &events)}; }
    // Steps by `delta` and gives the events of each step.
    std::vector<std::vector<std::string>> Steps(int count, float delta) {
        std::vector<std::vector<std::string>> perStep;
        for (int i = 0; i < count; ++i) {
            // Clearing keeps the same vector object, which the phases point to; the copy pushed
            // below is empty for a step without events.
            events.clear();
            loop.Update(delta);
            perStep.push_back(events);
        }
        return perStep;
    }

    PhaseLoop<std::string> loop;
    std::vector<std::string> events;
};

TEST_F(PhaseLoopTest, CyclesThroughItsPhasesWhileAutoActivateHolds) {
    loop.SetLoop(TwoPhases(), [] { return true; });
    EXPECT_EQ(events, (std::vector<std::string>{"state A", "start A"}));
    EXPECT_TRUE(loop.Activated());
    // A needs two steps per iteration, so its second completion comes in step 4 and brings B. B
    // advances 0.5 x 2 = 1.0 in step 5 and is past its length of 0.5 at once. The surplus is not
    // carried over: step 6 leaves A at 0.5.
    const std::vector<std::vector<std::string>> expected = {
        {},
        {"complete A"},
        {},
        {"complete A", "state B", "start B"},
        {"complete B", "state A", "start A"},
        {},
    };
    EXPECT_EQ(Steps(6, 0.5f), expected);
    EXPECT_TRUE(loop.Activated());
    EXPECT_EQ(loop.State().Value(), "A");
    EXPECT_FLOAT_EQ(loop.Time(), 0.5f);
    EXPECT_FLOAT_EQ(loop.TimeNormalized(), 0.5f);
    EXPECT_FALSE(loop.Finished());
}

TEST_F(PhaseLoopTest, WithoutAutoActivateTheLoopStopsOnTheFirstPhase) {
    for (bool giveAutoActivate : {true, false}) {
        SCOPED_TRACE(giveAutoActivate);
        PhaseLoop<std::string> local;
        std::vector<std::string> seen;
        local.State().AddOnValueChanged([&](std::string value) { seen.push_back("state " + value); });
        auto phases = std::vector<Phase>{MakePhase("A", 1.0f, 1.0f, 2, &seen), MakePhase("B", 0.5f, 2.0f, 1, &seen)};
        // Without one at all, the loop is started by Activate alone.
        if (giveAutoActivate)
            local.SetLoop(phases, [] { return false; });
        else
            local.SetLoop(phases, nullptr);
        EXPECT_FALSE(local.Activated());
        local.Activate();
        ASSERT_TRUE(local.Activated());
        // Four steps for A's two iterations and one for B: the fifth wraps round to A, reports its
        // start and leaves the loop inactive.
        for (int i = 0; i < 5; ++i) local.Update(0.5f);
        EXPECT_FALSE(local.Activated());
        EXPECT_EQ(local.State().Value(), "A");
        EXPECT_EQ(seen.back(), "start A");

        seen.clear();
        for (int i = 0; i < 10; ++i) local.Update(0.5f);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(local.Time(), 0.0f);

        local.Activate();
        // The state was A already, yet activating reports it again.
        EXPECT_EQ(seen, (std::vector<std::string>{"state A", "start A"}));
        EXPECT_TRUE(local.Activated());
    }
}

TEST_F(PhaseLoopTest, ConditionsHoldTimeAndRepeatThePhase) {
    bool mayRun = false;
    bool mayFinish = false;
    auto phases = TwoPhases();
    phases[0].iterations = 1;
    // Both conditions read their flag by reference, so flipping it later needs no new SetLoop.
    phases[0].startCondition = [&] { return mayRun; };
    phases[0].completeCondition = [&] { return mayFinish; };
    loop.SetLoop(phases, [] { return true; });

    loop.Update(1.0f);
    EXPECT_EQ(loop.Time(), 0.0f);  // not started yet
    mayRun = true;
    events.clear();
    loop.Update(1.0f);
    loop.Update(1.0f);
    // One iteration is set, but while completeCondition answers false A runs again after each
    // completion and the count goes past it, to 2.
    EXPECT_EQ(events, (std::vector<std::string>{"complete A", "complete A"}));
    EXPECT_EQ(loop.CurrentIteration(), 2);
    EXPECT_EQ(loop.State().Value(), "A");
    mayFinish = true;
    loop.Update(1.0f);
    EXPECT_EQ(loop.State().Value(), "B");
    EXPECT_EQ(loop.CurrentIteration(), 0);
}

TEST_F(PhaseLoopTest, ForceStateSetPhaseAndUpdatePhases) {
    loop.SetLoop(TwoPhases(), [] { return true; });
    loop.Update(0.5f);
    events.clear();
    loop.ForceState("missing");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(loop.Time(), 0.5f);

    loop.ForceState("B");
    // A forced change skips A's completion callback.
    EXPECT_EQ(events, (std::vector<std::string>{"state B", "start B"}));
    EXPECT_EQ(loop.Time(), 0.0f);
    EXPECT_FALSE(loop.Finished());

    // Speed and time are copied; state and callbacks are not, extra entries are ignored.
    auto faster = TwoPhases();
    faster[1].speed = 0.0f;
    faster[1].time = [] { return 0.0f; };
    faster[1].state = "renamed";
    faster.push_back(MakePhase("C", 1.0f, 1.0f, 1, &events));
    loop.UpdatePhases(faster);
    events.clear();
    // The new speed applies at once, as B would end in the first step at its old speed of 2. The
    // new length of 0 does not show yet; it counts once SetPhase below enters B again.
    for (int i = 0; i < 4; ++i) loop.Update(1.0f);
    // Speed 0: B's time never runs out.
    EXPECT_TRUE(events.empty());
    loop.SetPhase(1);
    EXPECT_EQ(loop.State().Value(), "B");
    EXPECT_EQ(loop.TimeNormalized(), 0.0f);
    EXPECT_TRUE(loop.Finished());
    // A phase whose time is 0 runs out at the first step, even at speed 0.
    events.clear();
    loop.Update(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete B", "state A", "start A"}));
}

TEST_F(PhaseLoopTest, OutOfRangeCallsDoNothing) {
    // An empty list never activates.
    loop.SetLoop({}, [] { return true; });
    loop.Activate();
    EXPECT_FALSE(loop.Activated());
    loop.Update(1.0f);
    loop.SetPhase(0);
    EXPECT_TRUE(events.empty());

    loop.SetLoop(TwoPhases(), [] { return true; });
    events.clear();
    for (int index : {-1, 2, 100}) loop.SetPhase(index);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(loop.State().Value(), "A");

    // A shorter list given to a running loop past its end: the loop stays put until a phase is set.
    loop.ForceState("B");
    // Index 1 (B) does not exist in the one-entry list, yet the loop stays activated. The false
    // auto-activate takes effect later, when the single phase completes and wraps round to itself.
    loop.SetLoop({MakePhase("only", 1.0f, 1.0f, 1, &events)}, [] { return false; });
    EXPECT_TRUE(loop.Activated());
    events.clear();
    loop.Update(5.0f);
    EXPECT_TRUE(events.empty());
    loop.SetPhase(0);
    loop.Update(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"state only", "start only", "complete only", "state only", "start only"}));
    EXPECT_FALSE(loop.Activated());
}

}  // namespace
}  // namespace vantor::core
