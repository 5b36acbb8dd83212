#pragma once
// A scheduler on virtual unscaled time for tests and headless runs: actions wait until a frame at
// or after their time; an action scheduled while a frame runs waits for a later frame, so nothing
// runs inside the call that scheduled it.
#include <cstddef>
#include <functional>
#include <vector>

namespace platform::sdk::backend {

class ManualScheduler {
public:
    void Schedule(double seconds, std::function<void()> action) {
        waiting_.push_back({now_ + (seconds > 0 ? seconds : 0), serial_, std::move(action)});
    }
    // Moves the clock on by `seconds`, then runs every action that is due and was scheduled before
    // this frame began, earliest first.
    void Frame(double seconds = 0) {
        now_ += seconds;
        size_t frame = ++serial_;
        for (;;) {
            size_t best = waiting_.size();
            for (size_t i = 0; i < waiting_.size(); ++i) {
                if (waiting_[i].due <= now_ && waiting_[i].serial < frame &&
                    (best == waiting_.size() || waiting_[i].due < waiting_[best].due))
                    best = i;
            }
            if (best == waiting_.size()) return;
            auto action = std::move(waiting_[best].action);
            waiting_.erase(waiting_.begin() + static_cast<long>(best));
            action();
        }
    }
    // Frames of `step` seconds until `seconds` have passed.
    void Advance(double seconds, double step = 0.1) {
        for (double passed = 0; passed + 1e-9 < seconds; passed += step) Frame(step);
    }
    double Now() const { return now_; }
    size_t WaitingCount() const { return waiting_.size(); }
    // The scheduler as EmbeddedBackendClient::Scheduler.
    std::function<void(double, std::function<void()>)> AsScheduler() {
        return [this](double seconds, std::function<void()> action) { Schedule(seconds, std::move(action)); };
    }

private:
    struct Waiting {
        double due;
        size_t serial;
        std::function<void()> action;
    };
    std::vector<Waiting> waiting_;
    double now_ = 0;
    size_t serial_ = 0;
};

}  // namespace platform::sdk::backend
