#pragma once
// A currency: an inventory item that can be withdrawn from as a payment and names the view used to
// fly its coins to the balance.
#include <memory>
#include <string_view>

#include "assets/links/ViewLink.h"
#include "economy/core/IFundsSource.h"
#include "economy/inventory/InventoryItem.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::funds {

class FundsSource : public inventory::InventoryItem, public virtual qorvane::core::IFundsSource {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.FundsSource";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsSource>& record);
    static constexpr bool kPrewarmAsset = true;

    // Editor-set; may be empty (coins are then credited without a flight).
    std::shared_ptr<vantor::core::ViewLink> emitterView;

    vantor::core::IPromisePtr<bool> Withdraw(const vantor::core::BigNumber& value) override;
    std::shared_ptr<vantor::core::ViewLink> EmitterView() override;
};

}  // namespace qorvane::core::shareddata::funds
