/*
 * Reads Unix time from the system clock, or from a stored instant once one has been set.
 */
#include "platform/runtime/UnixClock.h"

#include <chrono>

#include "platform/base/Checked.h"

namespace platform {

int64_t UnixClock::Milliseconds() const {
    if (manual_) return manualMs_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UnixClock::Seconds() const {
    // -1 ms gives -((1 + 999) / 1000) = -1, where plain division would give 0.
    int64_t ms = Milliseconds();
    // Floor, so that instants before 1970 round down like the rest.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void UnixClock::SetMilliseconds(int64_t milliseconds) {
    manual_ = true;
    manualMs_ = milliseconds;
}

void UnixClock::Advance(int64_t milliseconds) {
    // Freezes the present reading first, so that the step is not added to a stale stored instant.
    if (!manual_) SetMilliseconds(Milliseconds());
    manualMs_ = WrapAdd(manualMs_, milliseconds);
}

}  // namespace platform
