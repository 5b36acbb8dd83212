/*
 * Registers the inventory item interface with the prewarm mark and no parent interface.
 */
#include "economy/core/IInventoryItem.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IInventoryItem::Describe(platform::json::RecordBuilder<IInventoryItem>& record) {
    record.Mark(vantor::core::marks::PrewarmAsset);
}

}  // namespace qorvane::core
