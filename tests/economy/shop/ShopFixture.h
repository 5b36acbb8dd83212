#pragma once
// The economy fixture with what the spending side asks of the App: an App holding the ready
// modules a test puts in (ads fakes, a recording store), a clock whose second the test sets and
// ticks, a localization that marks the texts it gives, and an App state reached at once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/localization/ILocalizationManager.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/IInAppPurchaseManager.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tests/services/ads/AdsStackSupport.h"
#include "tests/services/ads/FakeAds.h"
#include "assets/views/IViewFactory.h"
#include "ui/pools/AppLookups.h"

namespace shoptest {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// A store module that records what it is asked; purchases stay pending until the test settles them
// (or resolve at once with `answer` when it is set).
class RecordingStore : public vantor::core::Module, public qorvane::core::IInAppPurchaseManager {
public:
    std::vector<std::string> calls;
    std::optional<bool> answer;
    std::vector<PromisePtr<bool>> pending;
    std::map<std::string, bool> subscribed, owned;
    std::map<std::string, std::string> prices;

    vantor::core::IStatefulEvent<bool>& PurchasingInitialized() override { return initialized; }
    IPromisePtr<bool> Buy(const std::string& productId) override {
        calls.push_back("Buy " + productId);
        if (answer) return Promise<bool>::Resolved(*answer);
        pending.push_back(Promise<bool>::Create());
        return pending.back();
    }
    IPromisePtr<bool> RestorePurchases() override {
        calls.push_back("RestorePurchases");
        return Promise<bool>::Resolved(true);
    }
    std::string GetPriceString(const std::string& productId) override { return prices[productId]; }
    std::string GetCurrencyCode(const std::string&) override { return "EUR"; }
    double GetPrice(const std::string&) override { return 0.99; }
    bool IsSubscribed(const std::string& productId) override { return subscribed[productId]; }
    std::optional<qorvane::core::SubscriptionData> GetSubscriptionData(const std::string& productId) override {
        if (!subscribed[productId]) return std::nullopt;
        return qorvane::core::SubscriptionData{productId, 0, true};
    }
    bool IsAlreadyPurchased(const std::string& productId) override {
        calls.push_back("IsAlreadyPurchased " + productId);
        return owned[productId];
    }
    platform::Event<std::string>& OnItemPurchased() override { return purchased; }

    vantor::core::StatefulEvent<bool> initialized{true};
    platform::Event<std::string> purchased;
};

class MarkingLocalization : public vantor::core::ILocalizationManager {
public:
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override { return {}; }
    platform::device::DeviceLanguage CurrentLanguage() const override { return {}; }
    std::string GetText(std::string_view key) override { return "text of " + std::string(key); }
    std::string GetText(std::string_view key, const vantor::core::FormatArguments&) override { return GetText(key); }
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()>) override { return 0; }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken) override { return false; }
    void SetLanguage(platform::device::DeviceLanguage) override {}
    std::string GetLanguageIcon(platform::device::DeviceLanguage) const override { return ""; }
};

// The ready modules of a test, with a timer the test advances and an optional view factory.
class ShopApp : public adstest::ModulesApp {
public:
    adstest::ManualTimer* timer = nullptr;
    vantor::core::IModule* views = nullptr;
    std::shared_ptr<vantor::core::IModule> ServiceModule(vantor::core::AppService service) override {
        if (service == vantor::core::AppService::Timer && timer)
            return std::shared_ptr<vantor::core::IModule>(std::shared_ptr<void>(), timer);
        if (service == vantor::core::AppService::Views && views)
            return std::shared_ptr<vantor::core::IModule>(std::shared_ptr<void>(), views);
        return nullptr;
    }
};

struct ShopFixture : economytest::EconomyFixture {
    adstest::ManualTimer timer;
    ShopApp app;
    int64_t now = 1'000'000;
    platform::Event<int64_t> clockTick;
    bool modulesInitialized = true;
    std::vector<std::function<void()>> stateQueue;
    std::shared_ptr<MarkingLocalization> localization = std::make_shared<MarkingLocalization>();

    ShopFixture() {
        app.timer = &timer;
        qorvane::core::EconomyLookups::Install(
            {[this] { return static_cast<vantor::core::IApp*>(&app); }, [this] { return now; },
             [this](std::function<void(int64_t)> handler) { return clockTick.Subscribe(std::move(handler)); },
             [this](platform::SubscriptionToken token) { return clockTick.Unsubscribe(token); }});
        vantor::core::AppLookups::Hooks hooks;
        hooks.waitForState = [this](vantor::core::AppState, std::function<void()> action) {
            if (modulesInitialized)
                action();
            else
                stateQueue.push_back(std::move(action));
        };
        hooks.timer = [this] { return static_cast<vantor::core::ITimer*>(&timer); };
        hooks.localization = [this] {
            return std::static_pointer_cast<vantor::core::ILocalizationManager>(localization);
        };
        vantor::core::AppLookups::Install(std::move(hooks));
    }
    ~ShopFixture() override {
        qorvane::core::EconomyLookups::Reset();
        vantor::core::AppLookups::Reset();
    }

    template <typename M>
    std::shared_ptr<M> AddModule() {
        auto module = std::make_shared<M>();
        app.ready.push_back(module);
        return module;
    }

    // The App reaches ModulesInitialized: what waited for it runs, and later waits run at once.
    void InitializeModules() {
        modulesInitialized = true;
        auto queued = std::move(stateQueue);
        stateQueue.clear();
        for (auto& action : queued) action();
    }
    // Back to before ModulesInitialized (a restart).
    void ResetModulesInitialized() { modulesInitialized = false; }

    // Lets the timer's next-frame and short waits settle.
    void NextFrame(float seconds = 0.05f) { timer.Advance(seconds); }

    // Sets the clock and raises its tick.
    void Tick(int64_t second) {
        now = second;
        clockTick.Raise(second);
    }

    // The standard currencies: "Configs/Funds/Coins" (uncapped) and "Configs/Funds/Keys" (cap 3).
    void AddStandardCurrencies(const std::string& coins = "0", const std::string& keys = "0") {
        AddCurrency("Configs/Funds/Coins", coins);
        AddCurrency("Configs/Funds/Keys", keys, "3");
    }

    void SetBalance(const std::string& address, const std::string& value) {
        auto source = Source(address);
        source->Take(source->Amount().Value());
        source->Add(vantor::core::BigNumber(value));
    }

    template <typename L>
    std::shared_ptr<L> LinkOf(const std::string& address) {
        return vantor::core::Link::Create<L>(address);
    }

    // The outcome of a promise that settled inside the call (nothing while pending).
    template <typename T>
    static std::optional<T> Settled(const IPromisePtr<T>& promise) {
        std::optional<T> value;
        promise->Done([&](T v) { value = v; });
        return value;
    }
};

}  // namespace shoptest
