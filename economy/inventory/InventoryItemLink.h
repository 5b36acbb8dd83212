#pragma once
// A link to an inventory-item data asset.
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "economy/core/IInventoryItem.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::inventory {

class InventoryItemLink : public vantor::core::LinkToScriptable<qorvane::core::IInventoryItem> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Inventory.InventoryItemLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<InventoryItemLink>& record);

    using LinkToScriptable::LinkToScriptable;
    InventoryItemLink() = default;
};

}  // namespace qorvane::core::shareddata::inventory
