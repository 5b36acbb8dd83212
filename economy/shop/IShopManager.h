#pragma once
// The shop module: buys catalogue items through their prices, keeps what was bought, restores
// store purchases, keeps daily bonuses of store subscriptions, and owns the time-limited offers.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "economy/offers/IOfferTriggerController.h"
#include "economy/shop/ShopItem.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

enum class TransactionResult : int32_t { Success = 0, InsufficientFunds = 1, Error = 2 };

class IShopManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IShopManager";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IShopManager>& record);

    using ItemLink = std::shared_ptr<shareddata::shop::ShopItemLink>;

    // Pays the item's price and, when paid, records the purchase and grants its rewards. Rejected
    // only when the item cannot be loaded.
    virtual vantor::core::IPromisePtr<TransactionResult> Buy(const ItemLink& item) = 0;
    virtual bool IsPurchased(const ItemLink& item) = 0;
    virtual void ClaimSubscriptionBonus(const ItemLink& item) = 0;
    virtual bool CanClaimSubscriptionBonus(const ItemLink& item) = 0;
    virtual bool IsSubscribed(const ItemLink& item) = 0;
    virtual int64_t GetSecondsTillNextSubscriptionBonus() = 0;
    virtual int GetSubscriptionBonusesAmount(const ItemLink& item) = 0;
    // Raised once per Buy that got as far as paying, after its promise resolved.
    virtual platform::Event<ItemLink, TransactionResult>& OnTransactionCompleted() = 0;
    virtual std::vector<IOfferTriggerController::TriggerLink> GetOfferTriggers() = 0;
    virtual IOfferTriggerController* OfferTriggers() = 0;
};

}  // namespace qorvane::core
