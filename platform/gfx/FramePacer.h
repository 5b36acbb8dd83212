#pragma once
// Holds a window loop to a target frame rate: after each frame, waits out the rest of the frame's
// time slot. The clock and the wait are injectable, so tests run it on a fake clock.
#include <functional>

namespace platform::gfx {

class FramePacer {
public:
    using Clock = std::function<double()>;        // monotonic seconds
    using Sleep = std::function<void(double)>;    // waits about that many seconds

    static Clock SteadyClock();
    static Sleep ThreadSleep();

    // targetFrameRate <= 0: no waiting (run as fast as presenting allows, e.g. with vsync).
    explicit FramePacer(int targetFrameRate = 60, Clock clock = SteadyClock(), Sleep sleep = ThreadSleep());

    void SetTargetFrameRate(int targetFrameRate);
    int TargetFrameRate() const { return targetFrameRate_; }

    // Call once per frame after presenting. Waits until the frame's slot ends and returns the real
    // time since the previous call (0 on the first). A loop that falls behind by more than one
    // frame starts a fresh schedule instead of rushing to catch up.
    double EndFrame();

private:
    int targetFrameRate_;
    Clock clock_;
    Sleep sleep_;
    double deadline_ = -1;
    double previous_ = -1;
};

}  // namespace platform::gfx
