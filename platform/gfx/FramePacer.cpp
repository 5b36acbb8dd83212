/*
 * Paces a loop against a running deadline instead of a fixed sleep per frame, so small delays do
 * not add up. EndFrame waits for the deadline if it is early, moves it on by one slot and returns
 * the time since the last call. Negative values mark the deadline and the previous time as unset,
 * so the clock must not return negative readings.
 */
#include "platform/gfx/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform::gfx {

FramePacer::Clock FramePacer::SteadyClock() {
    return [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

FramePacer::Sleep FramePacer::ThreadSleep() {
    return [](double seconds) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
}

FramePacer::FramePacer(int targetFrameRate, Clock clock, Sleep sleep)
    : targetFrameRate_(targetFrameRate), clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::SetTargetFrameRate(int targetFrameRate) {
    targetFrameRate_ = targetFrameRate;
    deadline_ = -1;
}

double FramePacer::EndFrame() {
    double now = clock_();
    if (targetFrameRate_ > 0) {
        const double slot = 1.0 / double(targetFrameRate_);
        // At 50 frames per second a slot is 0.02 s. With the deadline at 1.00, a call at 1.01
        // keeps the schedule and the next deadline is 1.02; a call at 1.03 restarts it at 1.05.
        if (deadline_ < 0 || now > deadline_ + slot) {
            // First frame, a changed rate, or far behind: the schedule starts from now.
            deadline_ = now + slot;
        } else {
            if (now < deadline_) {
                sleep_(deadline_ - now);
                // The wait may overrun, so the clock is read again to keep the returned delta
                // real.
                now = clock_();
            }
            deadline_ += slot;
        }
    }
    const double delta = previous_ < 0 ? 0 : now - previous_;
    previous_ = now;
    return delta;
}

}  // namespace platform::gfx
