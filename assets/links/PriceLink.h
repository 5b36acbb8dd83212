#pragma once
// A link to a price asset together with an amount. Saved as {"Path": ..., "amount":
// {"stringValue": ...}}. Link equality ignores the amount.
//
// The synchronous operations read the price through Value, so the price asset must be preloaded;
// without a price they answer nothing, false or "" (Refund: false). Pay never rejects: a price that
// cannot be loaded is logged at info level and answers false.
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/IPrice.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/values/BigNumber.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class PriceLink : public LinkToScriptable<IPrice> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.PriceLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PriceLink>& record);

    using LinkToScriptable::LinkToScriptable;
    PriceLink() = default;

    BigNumber amount;

    static std::shared_ptr<PriceLink> CreatePrice(const PriceLink& source, const BigNumber& amount);
    std::shared_ptr<PriceLink> CloneWithAmount(const BigNumber& newAmount) const;

    std::shared_ptr<SpriteLink> Icon();
    bool CanAfford(float discount = 0);
    std::string GetPriceString(float discount = 0);
    // Callers always name the penalty (the price contract's default differs).
    IPromisePtr<bool> Refund(float penalty);
    IPromisePtr<bool> Pay(float discount = 0);
};

}  // namespace vantor::core
