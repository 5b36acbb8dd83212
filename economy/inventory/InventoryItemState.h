#pragma once
// The saved balance of one inventory item, kept in the bucket of the item's link. The type name and
// the field name are the save format.
#include <string_view>

#include "assets/values/BigNumber.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::inventory {

class InventoryItemState {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Inventory.InventoryItemState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<InventoryItemState>& record);

    vantor::core::BigNumber amount;
};

}  // namespace qorvane::core::shareddata::inventory
