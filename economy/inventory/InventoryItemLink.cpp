/*
 * Registers the inventory item link type with `Link` as its base and no fields of its own.
 */
#include "economy/inventory/InventoryItemLink.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core::shareddata::inventory {

void InventoryItemLink::Describe(platform::json::RecordBuilder<InventoryItemLink>& record) {
    record.Base<vantor::core::Link>();
}

}  // namespace qorvane::core::shareddata::inventory
