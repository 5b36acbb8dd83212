/*
 * Enters the economy's interfaces, assets, saved state, links and balance views into a type
 * registry, one DescribeRecord call per type. One guard type stands for the whole set, so a call
 * either describes everything or returns at once. All calls write to the registry passed in.
 */
#include "economy/EconomyTypes.h"

#include "assets/links/LinkTypes.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/core/IFundsSource.h"
#include "economy/core/IInventoryItem.h"
#include "economy/funds/FundsSource.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/inventory/InventoryItemLink.h"
#include "economy/inventory/InventoryItemState.h"
#include "economy/ui/BounceFundsDeltaEffect.h"
#include "economy/ui/FundsBalanceDrawer.h"
#include "economy/ui/FundsEmitter.h"
#include "economy/ui/FundsSlotBar.h"
#include "economy/ui/LimitedFundsBalanceDrawer.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::core {

void RegisterEconomyTypes(platform::reflect::TypeRegistry& registry) {
    using namespace shareddata;
    // Tests a type that this function describes itself, so that type must not be registered
    // separately beforehand, or the rest would be skipped.
    if (registry.IsRegistered<inventory::InventoryItemState>()) return;

    // The two interfaces are described ahead of the InventoryItem and FundsSource classes.
    platform::json::DescribeRecord<IInventoryItem>(registry);
    platform::json::DescribeRecord<IFundsSource>(registry);
    platform::json::DescribeRecord<inventory::InventoryItemState>(registry);
    platform::json::DescribeRecord<inventory::InventoryItem>(registry);
    platform::json::DescribeRecord<funds::FundsSource>(registry);
    platform::json::DescribeRecord<inventory::InventoryItemLink>(registry);
    platform::json::DescribeRecord<FundsSourceLink>(registry);

    using namespace qorvane::utils::ui;
    platform::json::DescribeRecord<FundsBalanceDrawer>(registry);
    platform::json::DescribeRecord<LimitedFundsBalanceDrawer>(registry);
    platform::json::DescribeRecord<FundsSlot>(registry);
    platform::json::DescribeRecord<FundsSlotBar>(registry);
    platform::json::DescribeRecord<BounceFundsDeltaEffect>(registry);
    platform::json::DescribeRecord<FundsEmitter>(registry);
}

}  // namespace qorvane::core
