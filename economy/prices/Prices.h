#pragma once
// The price kinds: a currency amount, free, a rewarded ad and the three store products. Every one
// is a data asset read through a PriceLink, which pairs it with an amount.
//
// Prices never reject: a payment that cannot happen resolves false (a currency that cannot be
// loaded is logged at info level, a missing store module as an error). A currency price's final
// amount is A - MultiplyByFloat(A, d), never below 0, so a discount above 1 makes it free instead
// of paying the player; its refund MultiplyByFloat(A, 1 - p) is never below 0 either.
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/IPrice.h"
#include "assets/links/SpriteLink.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/core/IInAppPurchaseManager.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class BasePrice : public platform::DataAsset, public virtual vantor::core::IPrice {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.BasePrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    std::shared_ptr<vantor::core::SpriteLink> icon = std::make_shared<vantor::core::SpriteLink>();

    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return icon; }
    platform::SubscriptionToken AddOnAvailabilityChanged(std::function<void()> handler) override;
    bool RemoveOnAvailabilityChanged(platform::SubscriptionToken token) override;

    static void Describe(platform::json::RecordBuilder<BasePrice>& record);

protected:
    platform::Event<> onAvailabilityChanged;
};

namespace shareddata::funds {

using vantor::core::BigNumber;
template <typename T>
using PromiseOf = vantor::core::IPromisePtr<T>;

// The final amount of a currency price: A - MultiplyByFloat(A, d), at least 0.
BigNumber FinalPrice(const BigNumber& amount, float discount);
// What a refund gives back: MultiplyByFloat(A, 1 - p), at least 0.
BigNumber RefundAmount(const BigNumber& amount, float penalty);

class FundsPrice : public BasePrice {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.FundsPrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    std::shared_ptr<FundsSourceLink> source;

    bool CanAfford(const BigNumber& amount, float discount = 0) override;
    std::string GetPriceString(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Pay(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Refund(const BigNumber& amount, float penalty = 0) override;
    // The first handler starts the forwarding of the currency's balance changes, once the App has
    // initialised its modules; it lasts as long as this asset.
    platform::SubscriptionToken AddOnAvailabilityChanged(std::function<void()> handler) override;

    static void Describe(platform::json::RecordBuilder<FundsPrice>& record);

private:
    void StartForwarding();
    bool forwarding = false;
    platform::ScopedConnection balanceConnection;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class FreePrice : public BasePrice {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.FreePrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    bool CanAfford(const BigNumber&, float = 0) override { return true; }
    // The localized "#free".
    std::string GetPriceString(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Pay(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Refund(const BigNumber& amount, float penalty = 0) override;

    static void Describe(platform::json::RecordBuilder<FreePrice>& record);
};

// Paid by watching a rewarded ad; the asset's own name is the ad placement.
class RewardedAdPrice : public BasePrice {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.RewardedAdPrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    // An ads module is ready and has a rewarded ad ready.
    bool CanAfford(const BigNumber& amount, float discount = 0) override;
    // "#watch_video" as it stands.
    std::string GetPriceString(const BigNumber& amount, float discount = 0) override;
    // The ads wrapper's rewarded ad (placement: this asset's name, an interstitial after it);
    // false without the wrapper.
    PromiseOf<bool> Pay(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Refund(const BigNumber& amount, float penalty = 0) override;

    static void Describe(platform::json::RecordBuilder<RewardedAdPrice>& record);
};

// Paid through the store-purchase module.
class IAPPrice : public BasePrice {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.IAPPrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    // A store module is ready.
    bool CanAfford(const BigNumber& amount, float discount = 0) override;
    // The store's price text; "#not_available" as it stands without a store module.
    std::string GetPriceString(const BigNumber& amount, float discount = 0) override;
    PromiseOf<bool> Pay(const BigNumber& amount, float discount = 0) override;
    // Logs "IAP refunds are not implemented yet" and resolves false.
    PromiseOf<bool> Refund(const BigNumber& amount, float penalty = 0) override;
    virtual std::string ProductId() const = 0;

    static void Describe(platform::json::RecordBuilder<IAPPrice>& record);
};

template <IAPProductType Kind>
class StorePrice : public IAPPrice {
public:
    // The product type the store id is registered with (nothing reads it at run time).
    static constexpr IAPProductType kProductType = Kind;
    std::string productId;
    std::string ProductId() const override { return productId; }
};

class ConsumablePrice : public StorePrice<IAPProductType::Consumable> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.ConsumablePrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    static void Describe(platform::json::RecordBuilder<ConsumablePrice>& record);
};

class NonConsumablePrice : public StorePrice<IAPProductType::NonConsumable> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.NonConsumablePrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    static void Describe(platform::json::RecordBuilder<NonConsumablePrice>& record);
};

class SubscriptionPrice : public StorePrice<IAPProductType::Subscription> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.SubscriptionPrice";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    static void Describe(platform::json::RecordBuilder<SubscriptionPrice>& record);
};

}  // namespace shareddata::funds
}  // namespace qorvane::core
