#pragma once
// An inventory item: a data asset holding one saved, observable balance of any size, optionally
// capped. The balance starts at 0; when the asset is first reached through a link it takes the
// amount saved under that link, or `initialAmount` for a player without a record, and from then on
// lives in memory, copied into the record right before each write of the save.
//
// Add clamps to the cap (a balance already above the cap is never lowered by a gain); Take refuses
// an amount above the balance and any negative amount. Every change notifies the balance's
// listeners, also when the value stays the same.
#include <memory>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "assets/values/BigNumber.h"
#include "assets/values/StatefulEvent.h"
#include "economy/core/IInventoryItem.h"
#include "economy/core/ScriptableController.h"
#include "economy/inventory/InventoryItemLink.h"
#include "economy/inventory/InventoryItemState.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::inventory {

class InventoryItem : public vantor::core::ScriptableController<InventoryItemState, InventoryItemLink>,
                      public virtual qorvane::core::IInventoryItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Inventory.InventoryItem";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<InventoryItem>& record);
    static constexpr bool kPrewarmAsset = true;

    using BigNumber = vantor::core::BigNumber;

    // Editor-set.
    std::shared_ptr<vantor::core::SpriteLink> icon;
    BigNumber initialAmount;
    BigNumber maxAmount;

    std::shared_ptr<InventoryItemState> GetDefaultState() override;
    void OnSave() override;
    void OnLoaded(const std::shared_ptr<InventoryItemState>& loaded) override;
    // Replaces the observable balance by a new one holding 0; the old one's listeners hear no more
    // changes and the record is left as it is.
    void ResetState() override;

    vantor::core::IStatefulEvent<BigNumber>& Amount() override { return *amount; }
    void Add(const BigNumber& value) override;
    bool Take(const BigNumber& value) override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return icon; }
    bool IsMaxedOut() override;
    BigNumber MaxAmount() override { return maxAmount; }

protected:
    std::unique_ptr<vantor::core::StatefulEvent<BigNumber>> amount =
        std::make_unique<vantor::core::StatefulEvent<BigNumber>>(BigNumber(0));
};

}  // namespace qorvane::core::shareddata::inventory
