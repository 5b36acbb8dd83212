/*
 * Registers the currency interface as an inventory item and marks it to be prewarmed.
 */
#include "economy/core/IFundsSource.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IFundsSource::Describe(platform::json::RecordBuilder<IFundsSource>& record) {
    record.Interface<IInventoryItem>().Mark(vantor::core::marks::PrewarmAsset);
}

}  // namespace qorvane::core
