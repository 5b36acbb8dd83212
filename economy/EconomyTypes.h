#pragma once
// Registers the economy's types with a type registry: the currency and inventory-item assets with
// their fields and the saved InventoryItemState, their links, the balance drawers, the bounce effect
// and the coin-flight view. Registers the link types first. Calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterEconomyTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
