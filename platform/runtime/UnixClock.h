#pragma once
// The device clock as Unix time (since 1970-01-01 UTC). By default it reads the system clock;
// tests set it to a fixed instant and move it on explicitly.
#include <cstdint>

namespace platform {

class UnixClock {
public:
    int64_t Milliseconds() const;
    int64_t Seconds() const;
    // Fixes the clock at `milliseconds` (it stays there until moved or set again).
    void SetMilliseconds(int64_t milliseconds);
    void SetSeconds(int64_t seconds) { SetMilliseconds(seconds * 1000); }
    // Moves a fixed clock on (a system clock is fixed at its current reading first).
    void Advance(int64_t milliseconds);
    void AdvanceSeconds(int64_t seconds) { Advance(seconds * 1000); }
    void UseSystemClock() { manual_ = false; }
    bool isManual() const { return manual_; }

private:
    bool manual_ = false;
    int64_t manualMs_ = 0;
};

}  // namespace platform
