/*
 * Checks, charges and refunds an amount under the different price kinds, and turns it into display
 * text. Currency prices put the amount through FinalPrice or RefundAmount and then turn to the
 * linked funds source, which is loaded first for a payment or refund but only read through Value()
 * for the affordability check. Ad and store prices hand the work to modules looked up at call time
 * and ignore the amount and discount. Availability handlers share one event in BasePrice; of the
 * kinds here only FundsPrice raises it, once its first handler has started the forwarding of
 * balance changes.
 */
#include "economy/prices/Prices.h"

#include "assets/links/LinkMarks.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/values/BigNumberExtensions.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/IFundsSource.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::core {

using vantor::core::Promise;

platform::SubscriptionToken BasePrice::AddOnAvailabilityChanged(std::function<void()> handler) {
    return onAvailabilityChanged.Subscribe(std::move(handler));
}

bool BasePrice::RemoveOnAvailabilityChanged(platform::SubscriptionToken token) {
    return onAvailabilityChanged.Unsubscribe(token);
}

void BasePrice::Describe(platform::json::RecordBuilder<BasePrice>& record) {
    record.Base<platform::DataAsset>().Interface<vantor::core::IPrice>().Field("icon", &BasePrice::icon);
}

namespace shareddata::funds {

BigNumber FinalPrice(const BigNumber& amount, float discount) {
    // The discount part is worked out first and then subtracted: 200 at 0.25 gives 200 - 50 = 150.
    // At 1.5 it gives 200 - 300 = -100, which the next check raises to 0.
    mpz_class result = amount.Value() - vantor::core::BigNumberExtensions::MultiplyByFloat(amount.Value(), discount);
    if (sgn(result) < 0) result = 0;
    return BigNumber(std::move(result));
}

BigNumber RefundAmount(const BigNumber& amount, float penalty) {
    // The penalty is the share held back: 200 at 0.25 keeps 0.75 and gives 150. At 1.5 the kept
    // share is -0.5, so the -100 it yields ends as 0 and a refund never takes currency away.
    const float kept = 1.0f - penalty;
    mpz_class result = vantor::core::BigNumberExtensions::MultiplyByFloat(amount.Value(), kept);
    if (sgn(result) < 0) result = 0;
    return BigNumber(std::move(result));
}

// ---- FundsPrice

bool FundsPrice::CanAfford(const BigNumber& amount, float discount) {
    // This check is synchronous, so it reads Value() and doesn't start a load; a source without a
    // value counts as not affordable.
    auto currency = source ? source->Value() : nullptr;
    if (!currency) {
        platform::Log::Error("Cannot check the price: funds source config not found: " +
                             (source ? source->ToString() : std::string("null")));
        return false;
    }
    // Uses the same FinalPrice as Pay and GetPriceString, so the checked, shown and withdrawn
    // amounts agree. Nothing is reserved here: the balance may change before Pay, where the
    // outcome of Withdraw decides.
    return currency->Amount().Value() >= FinalPrice(amount, discount);
}

std::string FundsPrice::GetPriceString(const BigNumber& amount, float discount) {
    return FinalPrice(amount, discount).ToString();
}

PromiseOf<bool> FundsPrice::Pay(const BigNumber& amount, float discount) {
    auto result = Promise<bool>::Create();
    // The name is copied now because the fail callback may run after the load; the callbacks hold
    // no pointer to this price, so it need not outlive the payment.
    const std::string name = source ? source->ToString() : std::string("null");
    auto fail = [result, name] {
        platform::Log::Info("Cannot pay the price! Funds source config not found: " + name);
        result->Resolve(false);
    };
    if (!source) {
        fail();
        return result;
    }
    // Fixed before the load starts, since `amount` is a reference that may be gone when the
    // callback runs.
    const BigNumber toPay = FinalPrice(amount, discount);
    auto load = source->Load();
    load->Done([result, toPay, fail](const std::shared_ptr<IFundsSource>& currency) {
        if (!currency) return fail();
        // A throw from Withdraw is logged and settles the payment as false, so the caller isn't
        // left waiting on it.
        try {
            auto withdrawn = currency->Withdraw(toPay);
            if (!withdrawn) return result->Resolve(false);
            // The withdrawal's own answer is passed on, so a refusal by the currency reaches the
            // caller as false without the "not found" log line.
            withdrawn->Done([result](bool taken) { result->Resolve(taken); });
            withdrawn->Catch([fail](const std::exception_ptr&) { fail(); });
        } catch (...) {
            platform::Log::Exception(std::current_exception());
            fail();
        }
    });
    load->Catch([fail](const std::exception_ptr&) { fail(); });
    return result;
}

PromiseOf<bool> FundsPrice::Refund(const BigNumber& amount, float penalty) {
    auto result = Promise<bool>::Create();
    const std::string name = source ? source->ToString() : std::string("null");
    auto fail = [result, name] {
        platform::Log::Info("Cannot refund! Expense config not found: " + name);
        result->Resolve(false);
    };
    if (!source) {
        fail();
        return result;
    }
    // The penalty is applied before the load, for the same reason as in Pay: the callback needs
    // its own copy of the amount.
    const BigNumber toAdd = RefundAmount(amount, penalty);
    auto load = source->Load();
    load->Done([result, toAdd, fail](const std::shared_ptr<IFundsSource>& currency) {
        if (!currency) return fail();
        currency->Add(toAdd);
        result->Resolve(true);
    });
    load->Catch([fail](const std::exception_ptr&) { fail(); });
    return result;
}

platform::SubscriptionToken FundsPrice::AddOnAvailabilityChanged(std::function<void()> handler) {
    auto token = BasePrice::AddOnAvailabilityChanged(std::move(handler));
    // Later handlers share the one forwarding. The flag is set before the wait, so a second
    // handler added while the modules are still initialising doesn't queue another start.
    if (!forwarding) {
        forwarding = true;
        vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized,
                                               [weak = std::weak_ptr<bool>(alive), this] {
                                                   // The wait can outlast this asset. `alive` is owned
                                                   // by the asset alone, so an expired weak pointer
                                                   // means `this` must not be touched.
                                                   if (!weak.expired()) StartForwarding();
                                               });
    }
    return token;
}

void FundsPrice::StartForwarding() {
    if (!source || !source->HasValue()) return;
    auto currency = source->Value();
    if (!currency) return;
    // Keeping the connection in a member ties the callback, which captures `this`, to the asset's
    // lifetime. The new balance is ignored: handlers are only told to check again.
    balanceConnection =
        currency->Amount().ConnectOnValueChanged([this](const BigNumber&) { onAvailabilityChanged.Raise(); });
}

void FundsPrice::Describe(platform::json::RecordBuilder<FundsPrice>& record) {
    // Only the link is part of the data form; the forwarding flag and the connection are run-time
    // state.
    record.Base<BasePrice>().Field("source", &FundsPrice::source);
}

// ---- FreePrice

std::string FreePrice::GetPriceString(const BigNumber&, float) {
    auto localization = vantor::core::AppLookups::Localization();
    // Without a localization manager the key itself is shown.
    return localization ? localization->GetText("#free") : std::string("#free");
}

PromiseOf<bool> FreePrice::Pay(const BigNumber&, float) { return Promise<bool>::Resolved(true); }
PromiseOf<bool> FreePrice::Refund(const BigNumber&, float) { return Promise<bool>::Resolved(true); }

void FreePrice::Describe(platform::json::RecordBuilder<FreePrice>& record) {
    record.Base<BasePrice>().Mark(vantor::core::marks::PrewarmAsset);
}

// ---- RewardedAdPrice

bool RewardedAdPrice::CanAfford(const BigNumber&, float) {
    auto ads = EconomyLookups::Module<IAdsManager>();
    // Both conditions can change between this check and Pay, which doesn't repeat them and looks
    // up the wrapper instead of this manager.
    return ads && ads->IsRewardedReady();
}

std::string RewardedAdPrice::GetPriceString(const BigNumber&, float) { return "#watch_video"; }

PromiseOf<bool> RewardedAdPrice::Pay(const BigNumber&, float) {
    auto wrapper = EconomyLookups::Module<IAdsWrapper>();
    if (!wrapper) return Promise<bool>::Resolved(false);
    auto shown = wrapper->ShowRewardedAd(name(), true);
    // A missing promise is replaced by one resolved to false, so callers can attach to the result
    // without a null check.
    return shown ? shown : Promise<bool>::Resolved(false);
}

// A watched ad can't be given back, so a refund reports false and changes nothing.
PromiseOf<bool> RewardedAdPrice::Refund(const BigNumber&, float) { return Promise<bool>::Resolved(false); }

void RewardedAdPrice::Describe(platform::json::RecordBuilder<RewardedAdPrice>& record) {
    record.Base<BasePrice>().Mark(vantor::core::marks::PrewarmAsset);
}

// ---- store prices

bool IAPPrice::CanAfford(const BigNumber&, float) { return EconomyLookups::Module<IInAppPurchaseManager>() != nullptr; }

std::string IAPPrice::GetPriceString(const BigNumber&, float) {
    auto store = EconomyLookups::Module<IInAppPurchaseManager>();
    return store ? store->GetPriceString(ProductId()) : std::string("#not_available");
}

PromiseOf<bool> IAPPrice::Pay(const BigNumber&, float) {
    auto store = EconomyLookups::Module<IInAppPurchaseManager>();
    if (!store) {
        platform::Log::Error("IInAppPurchaseManager not found. Cannot pay with IAPPrice");
        return Promise<bool>::Resolved(false);
    }
    // ProductId() is virtual, so this one method serves consumables, non-consumables and
    // subscriptions; what is charged is left to the store, not to the amount passed in.
    auto bought = store->Buy(ProductId());
    return bought ? bought : Promise<bool>::Resolved(false);
}

PromiseOf<bool> IAPPrice::Refund(const BigNumber&, float) {
    platform::Log::Error("IAP refunds are not implemented yet");
    return Promise<bool>::Resolved(false);
}

void IAPPrice::Describe(platform::json::RecordBuilder<IAPPrice>& record) {
    record.Base<BasePrice>().Mark(vantor::core::marks::PrewarmAsset);
}

void ConsumablePrice::Describe(platform::json::RecordBuilder<ConsumablePrice>& record) {
    // `productId` is declared in the StorePrice template, so its member pointer has that base's
    // type; the cast turns it into a member pointer of the class described here. The two records
    // below do the same.
    record.Base<IAPPrice>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("productId", static_cast<std::string ConsumablePrice::*>(&ConsumablePrice::productId));
}

void NonConsumablePrice::Describe(platform::json::RecordBuilder<NonConsumablePrice>& record) {
    record.Base<IAPPrice>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("productId", static_cast<std::string NonConsumablePrice::*>(&NonConsumablePrice::productId));
}

void SubscriptionPrice::Describe(platform::json::RecordBuilder<SubscriptionPrice>& record) {
    record.Base<IAPPrice>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("productId", static_cast<std::string SubscriptionPrice::*>(&SubscriptionPrice::productId));
}

}  // namespace shareddata::funds
}  // namespace qorvane::core
