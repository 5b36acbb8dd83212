#pragma once
// The embedded store-purchase module: IInAppPurchaseManager over the simulated store of
// platform/sdk/store. Its config lists the products (id, kind, title, local price text) and the
// outcome script for runs without a window; the owned products are kept in the data folder
// (`ownedFileName`), so restoring and the subscription bonuses work after a restart.
//
// With a windows module a purchase asks the player in the game's yes / cancel dialog
// (WindowPurchaseConfirmer), or through the confirmer given with SetConfirmer; headless, the outcome
// script decides. Answers come through the
// App's timer on unscaled time, never inside the call.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "economy/core/IInAppPurchaseManager.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/store/SimulatedStore.h"

namespace qorvane::core::store {

class StoreProductConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.Store.StoreProductConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::string productId;
    IAPProductType type = IAPProductType::Consumable;
    std::string title;
    std::string localPrice;
    std::string currencyCode;
    double price = 0;
    int64_t subscriptionPeriodSeconds = 30 * 24 * 3600;
    static void Describe(platform::json::RecordBuilder<StoreProductConfig>& record);
};

class SimulatedStoreConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.Store.SimulatedStoreConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::vector<std::shared_ptr<StoreProductConfig>> products;
    // "success", "cancel", "fail:<reason>", "pending"; "success" once spent.
    std::vector<std::string> outcomes;
    float purchaseDelay = 0.5f;
    float pendingSeconds = 2;
    std::string ownedFileName = "store_owned.json";
    static void Describe(platform::json::RecordBuilder<SimulatedStoreConfig>& record);
};

class SimulatedStoreModule : public vantor::core::Module, public IInAppPurchaseManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.Store.SimulatedStoreModule";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    SimulatedStoreModule() = default;
    explicit SimulatedStoreModule(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

    // Set before Init: where the owned products are kept (else the data folder's file), and the
    // settings (else the config's).
    void SetOwnedFile(std::filesystem::path file) { ownedFile = std::move(file); }
    void SetSettings(platform::sdk::SimulatedStoreSettings storeSettings) { settings = std::move(storeSettings); }
    void SetConfirmer(platform::sdk::IPurchaseConfirmer* confirmer);

    vantor::core::IPromisePtr<> GetInitPromise() override;

    vantor::core::IStatefulEvent<bool>& PurchasingInitialized() override { return purchasingInitialized; }
    vantor::core::IPromisePtr<bool> Buy(const std::string& productId) override;
    vantor::core::IPromisePtr<bool> RestorePurchases() override;
    std::string GetPriceString(const std::string& productId) override;
    std::string GetCurrencyCode(const std::string& productId) override;
    double GetPrice(const std::string& productId) override;
    bool IsSubscribed(const std::string& productId) override;
    std::optional<SubscriptionData> GetSubscriptionData(const std::string& productId) override;
    bool IsAlreadyPurchased(const std::string& productId) override;
    platform::Event<std::string>& OnItemPurchased() override { return onItemPurchased; }

    platform::sdk::SimulatedStore* Store() { return store.get(); }

private:
    void Schedule(float seconds, std::function<void()> action);

    std::optional<platform::sdk::SimulatedStoreSettings> settings;
    std::filesystem::path ownedFile;
    platform::sdk::IPurchaseConfirmer* pendingConfirmer = nullptr;
    std::unique_ptr<platform::sdk::IPurchaseConfirmer> windowConfirmer;
    std::unique_ptr<platform::sdk::SimulatedStore> store;
    vantor::core::StatefulEvent<bool> purchasingInitialized{false};
    platform::Event<std::string> onItemPurchased;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Registers the store module, its config and product records.
void RegisterStoreTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::core::store

namespace qorvane::core {
using store::RegisterStoreTypes;
}
