#pragma once
// The device's Unix second: an observable value that changes at most once per frame and only when
// the second changed, plus one-shot queries answered by already resolved promises.
#include <cstdint>
#include <memory>

#include <string_view>

#include "kernel/time/DateTime.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "kernel/time/ISecondValue.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class IClock : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IClock";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IClock>& record);

    virtual IPromisePtr<std::int64_t> GetUnixNow() = 0;
    virtual ISecondValue& Now() = 0;
    virtual IPromisePtr<DateTime> GetNow() = 0;
    // Seconds from now until `timeStamp`.
    virtual std::int64_t GetSecondsLeft(std::int64_t timeStamp) = 0;
};

}  // namespace vantor::core
