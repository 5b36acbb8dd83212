/*
 * Registers the one saved field, `amount`, which the item fills in GetDefaultState and OnSave and
 * reads back in OnLoaded.
 */
#include "economy/inventory/InventoryItemState.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::core::shareddata::inventory {

void InventoryItemState::Describe(platform::json::RecordBuilder<InventoryItemState>& record) {
    record.Field("amount", &InventoryItemState::amount);
}

}  // namespace qorvane::core::shareddata::inventory
