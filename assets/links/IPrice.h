#pragma once
// The contract of every price asset (preloaded: its kinds are read synchronously). `discount` and
// `penalty` are fractions of the amount (0 none, 1 all). Paying resolves true when paid, false when
// not; it does not reject.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "assets/values/BigNumber.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class IPrice {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IPrice";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IPrice>& record);
    static constexpr bool kPrewarmAsset = true;

    virtual ~IPrice() = default;
    virtual std::shared_ptr<SpriteLink> Icon() = 0;
    virtual std::string GetPriceString(const BigNumber& amount, float discount = 0) = 0;
    virtual IPromisePtr<bool> Pay(const BigNumber& amount, float discount = 0) = 0;
    virtual IPromisePtr<bool> Refund(const BigNumber& amount, float penalty = 0) = 0;
    // Raised when whether the price can be afforded may have changed.
    virtual platform::SubscriptionToken AddOnAvailabilityChanged(std::function<void()> handler) = 0;
    virtual bool RemoveOnAvailabilityChanged(platform::SubscriptionToken token) = 0;
    virtual bool CanAfford(const BigNumber& amount, float discount = 0) = 0;
};

}  // namespace vantor::core
