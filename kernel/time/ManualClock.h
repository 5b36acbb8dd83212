#pragma once
// A clock whose time is set by hand. Its countdowns are not clamped: a past time answers a
// negative count.
#include <cstdint>
#include <memory>

#include <string_view>

#include "kernel/time/IClock.h"
#include "kernel/modules/Module.h"
#include "kernel/time/SecondValue.h"
#include "kernel/promises/TypedPromise.h"

namespace vantor::core {

class ManualClock : public Module, public IClock {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ManualClock";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    explicit ManualClock(std::int64_t now);

    void AddOffset(std::int64_t offset);
    // Logs the warning "Module ManualClock not implemented!" and resolves.
    IPromisePtr<> Init() override;

    IPromisePtr<std::int64_t> GetUnixNow() override;
    ISecondValue& Now() override { return *now; }
    // The UTC date and time of the set second.
    IPromisePtr<DateTime> GetNow() override;
    std::int64_t GetSecondsLeft(std::int64_t timeStamp) override;

private:
    std::shared_ptr<SecondValue> now;
};

}  // namespace vantor::core
