/*
 * Answers clock queries from a stored second that moves when AddOffset or a caller of Now() sets
 * it.
 */
#include "kernel/time/ManualClock.h"

#include "platform/base/Log.h"

namespace vantor::core {

ManualClock::ManualClock(std::int64_t start) : now(std::make_shared<SecondValue>(start)) {}

// A negative offset moves time back, and overflow wraps around. An offset of 0 still raises both
// change events.
void ManualClock::AddOffset(std::int64_t offset) {
    now->SetValue(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(now->Value()) + static_cast<std::uint64_t>(offset)));
}

IPromisePtr<> ManualClock::Init() {
    platform::Log::Warning("Module ManualClock not implemented!");
    // Later calls log again but return the same promise.
    if (!initPromise) initPromise = Promise<>::Resolved();
    return initPromise;
}

IPromisePtr<std::int64_t> ManualClock::GetUnixNow() { return Promise<std::int64_t>::Resolved(now->Value()); }

IPromisePtr<DateTime> ManualClock::GetNow() {
    return Promise<DateTime>::Resolved(DateTime::FromUnixSeconds(now->Value()));
}

std::int64_t ManualClock::GetSecondsLeft(std::int64_t timeStamp) {
    // At second 100, a time stamp of 90 gives -10.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(timeStamp) - static_cast<std::uint64_t>(now->Value()));
}

}  // namespace vantor::core
