#pragma once
// The built-in clock: publishes the device's Unix second into `Now` once per frame step (Update)
// and on every read, and only when the second changed. Nothing is published before Init.
#include <cstdint>
#include <functional>
#include <memory>

#include <string_view>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/time/IClock.h"
#include "kernel/time/SecondValue.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// A behaviour module: its per-frame callback is the publishing step.
class Clock : public BehaviourModule, public IClock {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Clock";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<Clock>& record);

    // Reads the device clock as whole Unix seconds.
    using DeviceSeconds = std::function<std::int64_t()>;

    // `deviceSeconds` defaults to the running engine's device clock (the system clock when no engine
    // runs); `now` to a plain observable second holding 0.
    explicit Clock(DeviceSeconds deviceSeconds = nullptr, std::shared_ptr<ISecondValue> now = nullptr);

    // Resolved when GetUnixNow resolves, which is at once.
    IPromisePtr<> GetInitPromise() override;
    // The per-frame step.
    void Update() override { Refresh(); }

    IPromisePtr<std::int64_t> GetUnixNow() override;
    ISecondValue& Now() override;
    IPromisePtr<DateTime> GetNow() override;
    // Never negative: a time that has passed, or the current second, leaves 0.
    std::int64_t GetSecondsLeft(std::int64_t timeStamp) override;

private:
    void Refresh();

    DeviceSeconds deviceSeconds;
    std::int64_t prevNow = 0;
    std::shared_ptr<ISecondValue> now;
};

}  // namespace vantor::core
