#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/FramePacer.h"

using namespace platform::gfx;

namespace {

// A fake clock that a wait moves forward; `work` is how long each frame's own work takes.
struct FakeTime {
    double now = 100;
    std::vector<double> waits;
    FramePacer Pacer(int fps) {
        return FramePacer(
            fps, [this] { return now; },
            [this](double s) {
                waits.push_back(s);
                now += s;
            });
    }
};

}  // namespace

TEST(FramePacer, WaitsOutTheRestOfEachSlot) {
    FakeTime t;
    FramePacer pacer = t.Pacer(50);  // 20 ms slots
    EXPECT_EQ(pacer.EndFrame(), 0);
    for (double work : {0.005, 0.015, 0.0}) {
        t.now += work;
        EXPECT_NEAR(pacer.EndFrame(), 0.02, 1e-9);
    }
    ASSERT_EQ(t.waits.size(), 3u);
    EXPECT_NEAR(t.waits[0], 0.015, 1e-9);
    EXPECT_NEAR(t.waits[1], 0.005, 1e-9);
    EXPECT_NEAR(t.waits[2], 0.020, 1e-9);
}

TEST(FramePacer, SlowFramesStartAFreshScheduleAndZeroMeansUnpaced) {
    FakeTime t;
    FramePacer pacer = t.Pacer(50);
    pacer.EndFrame();
    t.now += 0.1;  // a long stall: five slots late
    EXPECT_NEAR(pacer.EndFrame(), 0.1, 1e-9);
    EXPECT_TRUE(t.waits.empty());
    t.now += 0.001;
    EXPECT_NEAR(pacer.EndFrame(), 0.02, 1e-9);  // back in step, no burst of short frames
    ASSERT_EQ(t.waits.size(), 1u);

    pacer.SetTargetFrameRate(0);
    t.now += 0.001;
    EXPECT_NEAR(pacer.EndFrame(), 0.001, 1e-9);
    EXPECT_EQ(t.waits.size(), 1u);
}
