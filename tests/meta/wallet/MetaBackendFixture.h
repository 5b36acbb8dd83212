#pragma once
// The meta layer's backend features over the embedded reference server: the backend fixture of the
// client modules (logged in), a boot whose pause and resume the test raises, the meta layer's types
// and the wallet module. The player's server state is set through `Server()` with `PlayerId()`.
#include <functional>
#include <memory>
#include <string>

#include "meta/boot/MetaLayer.h"
#include "meta/wallet/WalletManager.h"
#include "tests/services/backend/BackendFixture.h"

namespace metatest {

using namespace backendtest;

// A boot whose pause and resume events the test raises.
class EventBoot : public vantor::core::IBoot {
public:
    std::shared_ptr<vantor::core::BootConfig> config = std::make_shared<vantor::core::BootConfig>();
    platform::Event<> paused, resumed;
    std::shared_ptr<vantor::core::GlobalEvent> AppInitialized() const override { return nullptr; }
    void IgnoreNextPauseEvent() override {}
    IPromisePtr<> Restart() override { return Promise<>::Resolved(); }
    platform::SubscriptionToken AddOnPaused(std::function<void()> h) override { return paused.Subscribe(std::move(h)); }
    bool RemoveOnPaused(platform::SubscriptionToken t) override { return paused.Unsubscribe(t); }
    platform::SubscriptionToken AddOnResumed(std::function<void()> h) override {
        return resumed.Subscribe(std::move(h));
    }
    bool RemoveOnResumed(platform::SubscriptionToken t) override { return resumed.Unsubscribe(t); }
    platform::SubscriptionToken AddOnInitialized(std::function<void()>) override { return 0; }
    bool RemoveOnInitialized(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnFocused(std::function<void(bool)>) override { return 0; }
    bool RemoveOnFocused(platform::SubscriptionToken) override { return false; }
    std::shared_ptr<vantor::core::BootConfig> Config() const override { return config; }
};

// A fault of the in-process client: a failing code, or a function result replaced.
inline platform::sdk::backend::BackendFault Fault(
    std::optional<int> failCode,
    platform::sdk::backend::BackendFault::Result result = platform::sdk::backend::BackendFault::Result::Keep) {
    platform::sdk::backend::BackendFault fault;
    fault.failCode = failCode;
    fault.functionResult = result;
    return fault;
}

struct MetaBackendFixture : BackendFixture {
    EventBoot boot;
    std::shared_ptr<qorvane::wallet::WalletManager> wallet;

    MetaBackendFixture() : MetaBackendFixture(nullptr) {}
    // `configure` sets the backend module's config before it starts.
    explicit MetaBackendFixture(const std::function<void(qorvane::playfab::BackendConfig&)>& configure)
        : BackendFixture(configure) {
        qorvane::core::RegisterMetaLayer();
        app.boot = &boot;
    }
    ~MetaBackendFixture() {
        // Modules go before the boot they listen to.
        wallet.reset();
        cloud.reset();
        configs.reset();
        auth.reset();
        app.ready.clear();
    }

    std::string PlayerId() {
        auto profile = auth ? auth->Profile() : nullptr;
        return profile && profile->Id() ? *profile->Id() : std::string();
    }
    // The wallet module, set up and initialised now (its init promise in `walletInit`).
    IPromisePtr<> walletInit;
    void StartWallet() {
        wallet = std::make_shared<qorvane::wallet::WalletManager>();
        wallet->SetUp(&app);
        walletInit = wallet->Init();
        app.AddReady(wallet);
    }
    // Calls of a cloud function by either API.
    size_t Calls(const std::string& function) {
        return Count(platform::sdk::backend::calls::kExecuteFunction, function) +
               Count(platform::sdk::backend::calls::kExecuteCloudScript, function);
    }
};

}  // namespace metatest
