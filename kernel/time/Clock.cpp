/*
 * Turns device clock readings into an observable second. Update, Now and GetSecondsLeft go through
 * Refresh, which publishes, while the promise queries read the device directly and so also answer
 * before Init.
 */
#include "kernel/time/Clock.h"

#include <algorithm>
#include <chrono>

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

namespace {

// The running engine's device clock (which tests can set), else the system clock.
std::int64_t DeviceClockSeconds() {
    if (platform::Runtime* runtime = platform::Runtime::Current()) return runtime->unixClock().Seconds();
    using namespace std::chrono;
    // Floor rounds down before 1970 too: half a second before the epoch gives -1, not 0.
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

}  // namespace

Clock::Clock(DeviceSeconds source, std::shared_ptr<ISecondValue> value)
    : deviceSeconds(source ? std::move(source) : DeviceSeconds(&DeviceClockSeconds)),
      now(value ? std::move(value) : std::make_shared<SecondValue>(0)) {}

IPromisePtr<> Clock::GetInitPromise() {
    auto promise = Promise<>::Create();
    GetUnixNow()->Done([promise](const std::int64_t&) { promise->Resolve(); });
    return promise;
}

void Clock::Refresh() {
    // Until the init promise is resolved, readers get the value that `now` already holds.
    if (!initPromise || initPromise->CurrentState() != PromiseState::Resolved) return;
    const std::int64_t seconds = deviceSeconds();
    if (seconds != prevNow) {
        // Stored before SetValue, because an observer that reads Now() enters Refresh again; the
        // equal second then stops a nested publication.
        prevNow = seconds;
        now->SetValue(seconds);
    }
}

IPromisePtr<std::int64_t> Clock::GetUnixNow() { return Promise<std::int64_t>::Resolved(deviceSeconds()); }

ISecondValue& Clock::Now() {
    Refresh();
    return *now;
}

IPromisePtr<DateTime> Clock::GetNow() {
    return Promise<DateTime>::Resolved(DateTime::LocalFromUnixSeconds(deviceSeconds()));
}

std::int64_t Clock::GetSecondsLeft(std::int64_t timeStamp) {
    // One reading only: reading twice could cross a second and answer -1.
    Refresh();
    const std::int64_t current = now->Value();
    // With 940 as the current second, 1000 leaves 60, while 940 or less leaves 0.
    if (timeStamp <= current) return 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(timeStamp) - static_cast<std::uint64_t>(current));
}

void Clock::Describe(platform::json::RecordBuilder<Clock>& record) {
    record.Base<BehaviourModule>()
        .Interface<IClock>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
