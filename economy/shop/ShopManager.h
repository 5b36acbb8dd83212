#pragma once
// The shop module (registered under IShopManager, configured by a ShopConfig, depending on the
// store module and the save storage).
//
// Buying loads the item, notes whether its price could be afforded, pays, and on success records
// the purchase (saved at once) and grants the rewards; the result is Success, InsufficientFunds
// (could not afford) or Error (could afford, but the payment failed). The promise settles before
// OnTransactionCompleted is raised; when the payment completes inside the Buy call the two come on
// the next frame, so that callbacks the caller adds to the promise run before the event. A random
// reward item that was not rolled is refused with Error before anything is paid.
//
// The record ("Qorvane.ShopManager.ShopManager+ShopManagerState", no link) is replaced when the
// save storage reloads a save and handed to it before every write. Without a store module the
// store answers read as absent: not subscribed, not purchased, nothing restored or claimed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "economy/core/IInAppPurchaseManager.h"
#include "economy/offers/OfferTriggerController.h"
#include "economy/shop/IShopManager.h"
#include "economy/shop/LocalCalendar.h"
#include "economy/shop/ShopConfig.h"
#include "kernel/modules/Module.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::shopmanager {

class ShopManager : public vantor::core::Module, public core::IShopManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ShopManager.ShopManager";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ShopManager>& record);

    class PurchasedItem {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.ShopManager.ShopManager+PurchasedItem";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        ItemLink item;
        int amount = 0;
        static void Describe(platform::json::RecordBuilder<PurchasedItem>& record);
    };

    class SubscriptionClaimData {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.ShopManager.ShopManager+SubscriptionClaimData";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        ItemLink item;
        // The local date and time of the last accrual ("MM/dd/yyyy HH:mm:ss"), or none.
        std::optional<std::string> lastClaimTimestamp;
        int acumulatedBonusesAmount = 0;
        static void Describe(platform::json::RecordBuilder<SubscriptionClaimData>& record);
    };

    class ShopManagerState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.ShopManager.ShopManager+ShopManagerState";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        std::vector<std::shared_ptr<PurchasedItem>> items;
        std::vector<std::shared_ptr<SubscriptionClaimData>> subscriptionClaims;
        static void Describe(platform::json::RecordBuilder<ShopManagerState>& record);
    };

    ShopManager();
    explicit ShopManager(std::shared_ptr<vantor::core::ModuleConfigLink> link);
    ~ShopManager() override;

    // Set before Init: the storage (else the App's), the local calendar (else the C library's).
    void SetStorage(vantor::core::ISaveStorage* storage) { storageOverride = storage; }
    void SetCalendar(std::shared_ptr<core::ILocalCalendar> localCalendar) { calendar = std::move(localCalendar); }

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    vantor::core::IPromisePtr<core::TransactionResult> Buy(const ItemLink& item) override;
    bool IsPurchased(const ItemLink& item) override;
    void ClaimSubscriptionBonus(const ItemLink& item) override;
    bool CanClaimSubscriptionBonus(const ItemLink& item) override;
    bool IsSubscribed(const ItemLink& item) override;
    int64_t GetSecondsTillNextSubscriptionBonus() override;
    int GetSubscriptionBonusesAmount(const ItemLink& item) override;
    platform::Event<ItemLink, core::TransactionResult>& OnTransactionCompleted() override {
        return onTransactionCompleted;
    }
    std::vector<core::IOfferTriggerController::TriggerLink> GetOfferTriggers() override;
    core::IOfferTriggerController* OfferTriggers() override { return offerTriggers.get(); }

    const std::shared_ptr<ShopManagerState>& State() const { return state; }
    // Completes a purchase without paying (also used by restoring).
    void CompletePurchase(const ItemLink& link, core::shareddata::shop::ShopItem& item);

private:
    vantor::core::ISaveStorage* Storage() const;
    std::shared_ptr<core::IInAppPurchaseManager> Iap();
    void LoadState();
    void RestorePurchases();
    std::shared_ptr<PurchasedItem> FindRecord(const ItemLink& link) const;
    std::shared_ptr<SubscriptionClaimData> GetSubscriptionClaimData(const ItemLink& link);
    int64_t DaysSince(const std::optional<std::string>& stamp);
    std::string NowStamp();

    std::shared_ptr<core::shareddata::shop::ShopConfig> config;
    std::shared_ptr<ShopManagerState> state = std::make_shared<ShopManagerState>();
    std::unique_ptr<core::OfferTriggerController> offerTriggers;
    std::shared_ptr<core::IInAppPurchaseManager> iap;
    std::shared_ptr<core::ILocalCalendar> calendar;
    vantor::core::ISaveStorage* storageOverride = nullptr;
    vantor::core::ISaveStorage* registeredWith = nullptr;
    platform::SubscriptionToken producerToken = 0, afterLoadToken = 0;
    platform::Event<ItemLink, core::TransactionResult> onTransactionCompleted;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::shopmanager
