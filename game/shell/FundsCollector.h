#pragma once
// The funds collector module. The collected value is credited once per start: by a rewarded
// multiply, by the finish event, by a caller that takes it (TakeCollectedFunds), or by the next
// level's begin.
#include <functional>
#include <memory>
#include <string_view>

#include "assets/values/StatefulEvent.h"
#include "game/shell/FundsCollectorConfig.h"
#include "game/shell/FundsCollectorState.h"
#include "game/shell/IFundsCollector.h"
#include "kernel/modules/Module.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class FundsCollector : public vantor::core::Module, public core::IFundsCollector {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollector";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollector>& record);

    // Starts a coin flight of `amount` to `source` from `position`; FundsEmitter.CreateEmitterView
    // unless replaced.
    using FlightStarter = std::function<void(const std::shared_ptr<core::IFundsSource>& source,
                                             const vantor::core::BigNumber& amount, platform::Vector3 position)>;

    explicit FundsCollector(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~FundsCollector() override;

    // Set by tests and hosts that make the module without a config link.
    std::shared_ptr<FundsCollectorConfig> config;
    FlightStarter startFlight;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    platform::Event<>& OnStartedCollecting() override { return onStartedCollecting; }
    platform::Event<>& OnFundsMultiplied() override { return onFundsMultiplied; }
    std::shared_ptr<core::IFundsSource> FundsSource() override;
    void StartCollecting() override;
    void Collect(const vantor::core::BigNumber& amount) override;
    vantor::core::IPromisePtr<bool> MultiplyCollectedFunds(platform::Vector3 sourcePos) override;
    int Multiplier() const override { return config ? config->multiplier : 2; }
    vantor::core::IStatefulEvent<vantor::core::BigNumber>& CollectedFunds() override { return collectedFunds; }
    bool CanMultiply() const override;
    vantor::core::BigNumber TakeCollectedFunds() override;

    // The commit run by the finish event.
    void AddCollectedFunds();

    const std::shared_ptr<FundsCollectorState>& State() const { return state; }

private:
    void SetCollected(vantor::core::BigNumber value);

    vantor::core::StatefulEvent<vantor::core::BigNumber> collectedFunds;
    std::shared_ptr<FundsCollectorState> state = std::make_shared<FundsCollectorState>();
    bool multiplied = false;
    bool added = false;
    platform::Event<> onStartedCollecting;
    platform::Event<> onFundsMultiplied;
    platform::SubscriptionToken producerToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::fundscollector
