#pragma once
// Registers the spending half of the economy: the price kinds, the reward kinds, the store
// interface, the shop with its catalogue and saved record, and the time-limited offers. Calling it
// again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterShopTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
