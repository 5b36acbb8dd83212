#pragma once
// The lottery client: the lottery states and cloud functions of the backend behind three handlers.
// The handlers throw an InvalidOperationException until the module's init has resolved.
#include <memory>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "meta/lottery/LotteryConfig.h"

namespace qorvane::lotterysdk {

class InstantLotteryHandler;
class DailyLotteryHandler;
class SlotMachineHandler;

class ILottery : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.ILottery";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";

    virtual std::shared_ptr<configs::LotteryConfig> Config() const = 0;
    virtual InstantLotteryHandler& Instant() = 0;
    virtual DailyLotteryHandler& Daily() = 0;
    virtual SlotMachineHandler& SlotMachine() = 0;
};

}  // namespace qorvane::lotterysdk
