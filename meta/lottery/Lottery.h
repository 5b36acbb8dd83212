#pragma once
// The lottery module. Init overwrites the config from the title data "LotteryConfig", makes the
// three handlers, fetches the instant lotteries and then (while the raffle is enabled) the daily
// data, whose failure fails the init. The App's re-initialisation then shows the reconnect window;
// each reconnect runs the whole load again with new handlers.
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "kernel/modules/Module.h"
#include "kernel/signals/Signal.h"
#include "meta/lottery/ILottery.h"
#include "meta/lottery/LotteryHandlers.h"

namespace vantor::core {
class ICloudConfigManager;
}

namespace qorvane::lotterysdk {

class Lottery : public vantor::core::Module, public ILottery {
public:
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Lottery";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";

    // Shows the reconnect window with the outcome signal and the reconnect action.
    using ReconnectPresenter =
        std::function<void(std::shared_ptr<vantor::core::Signal<bool>>, std::function<void()> reconnect)>;

    Lottery();
    explicit Lottery(std::shared_ptr<vantor::core::ModuleConfigLink> link);

    vantor::core::IPromisePtr<> GetInitPromise() override;
    std::shared_ptr<vantor::core::Signal<vantor::core::ReInitializationResult>> HandleReInitialization() override;
    bool EnableDebugLog() const override;

    std::shared_ptr<configs::LotteryConfig> Config() const override { return config_; }
    InstantLotteryHandler& Instant() override;
    DailyLotteryHandler& Daily() override;
    SlotMachineHandler& SlotMachine() override;

    // Test seams: the time sources (the engine's by default) and the reconnect window.
    void SetRealtime(std::function<double()> realtime) { realtime_ = std::move(realtime); }
    void SetReconnectPresenter(ReconnectPresenter presenter) { presenter_ = std::move(presenter); }

private:
    void Load(vantor::core::PromisePtr<> init);
    void CheckInitialized() const;

    std::shared_ptr<vantor::core::Signal<vantor::core::ReInitializationResult>> reInit =
        std::make_shared<vantor::core::Signal<vantor::core::ReInitializationResult>>();
    std::exception_ptr notInitializedException;
    std::shared_ptr<configs::LotteryConfig> config_;
    std::shared_ptr<vantor::core::ICloudConfigManager> cloudConfig;
    std::shared_ptr<vantor::core::ICloudScriptManager> scripts;
    std::shared_ptr<wallet::IWalletManager> wallet;
    std::shared_ptr<InstantLotteryHandler> instantLotteries;
    std::shared_ptr<DailyLotteryHandler> daily;
    std::shared_ptr<SlotMachineHandler> slotMachine;
    std::function<double()> realtime_;
    ReconnectPresenter presenter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::lotterysdk
