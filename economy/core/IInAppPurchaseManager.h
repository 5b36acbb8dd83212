#pragma once
// The store-purchase module: buys store products and answers what the player owns. Found through
// the App's ready modules (EconomyLookups::Module<IInAppPurchaseManager>()); a feature that finds
// none treats store purchases as absent.
//
// Buy resolves true for a completed purchase and false for a cancelled, failed or unknown one; it
// never rejects. Every callback comes later on the main thread, never inside the call.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/values/IStatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

// The product kinds of the store ids the prices name.
enum class IAPProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// What the store knows of an active subscription.
struct SubscriptionData {
    std::string productId;
    // Unix second of the next renewal (the end of the paid period).
    int64_t renewalTimestamp = 0;
    bool autoRenewing = true;
};

class IInAppPurchaseManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IInAppPurchaseManager";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IInAppPurchaseManager>& record);

    // True once the store answered its initialisation.
    virtual vantor::core::IStatefulEvent<bool>& PurchasingInitialized() = 0;
    virtual vantor::core::IPromisePtr<bool> Buy(const std::string& productId) = 0;
    // Asks the store for the owned products again; true when it answered.
    virtual vantor::core::IPromisePtr<bool> RestorePurchases() = 0;
    // The local price text of the product ("" for an unknown one).
    virtual std::string GetPriceString(const std::string& productId) = 0;
    virtual std::string GetCurrencyCode(const std::string& productId) = 0;
    virtual double GetPrice(const std::string& productId) = 0;
    virtual bool IsSubscribed(const std::string& productId) = 0;
    virtual std::optional<SubscriptionData> GetSubscriptionData(const std::string& productId) = 0;
    virtual bool IsAlreadyPurchased(const std::string& productId) = 0;
    // A purchase completed (the product id).
    virtual platform::Event<std::string>& OnItemPurchased() = 0;
};

}  // namespace qorvane::core
