#pragma once
// The economy's reward kinds: an amount of a currency (credited at once, or flown to its balance
// as coins) and an amount of an inventory item. Both are data assets read through a RewardLink.
//
// A grant loads the currency or item first; a load failure rejects the grant and adds nothing.
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/IReward.h"
#include "assets/links/ViewLink.h"
#include "assets/values/BigNumber.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/inventory/InventoryItemLink.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata {

namespace funds {

class FundsReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Funds.FundsReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<FundsSourceLink> source;
    vantor::core::BigNumber amount;
    std::shared_ptr<vantor::core::ViewLink> rewardView;
    bool useFundsEmitter = false;

    bool IsAvailable() override { return true; }
    // The amount in the short form ("1,5K").
    std::string GetDescription() override;
    vantor::core::BigNumber GetAmount() override { return GetRewardAmount(); }
    // With useFundsEmitter: starts the coin flight from `sourcePosition`, which credits the amount
    // as the coins land; otherwise adds the amount at once. Resolves once either was done.
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    // The currency's icon (nothing while the currency is not loaded).
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override;

    virtual vantor::core::BigNumber GetRewardAmount() { return amount; }
    const std::shared_ptr<FundsSourceLink>& Source() const { return source; }

    static void Describe(platform::json::RecordBuilder<FundsReward>& record);
};

}  // namespace funds

namespace inventory {

class InventoryItemReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Inventory.InventoryItemReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    std::string descKey;
    std::shared_ptr<InventoryItemLink> item;
    vantor::core::BigNumber amount = vantor::core::BigNumber(1);

    bool IsAvailable() override { return true; }
    // descKey as it stands.
    std::string GetDescription() override { return descKey; }
    vantor::core::BigNumber GetAmount() override { return amount; }
    // Loads the item and adds the amount (clamped to the item's cap).
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }

    static void Describe(platform::json::RecordBuilder<InventoryItemReward>& record);
};

}  // namespace inventory
}  // namespace qorvane::core::shareddata
