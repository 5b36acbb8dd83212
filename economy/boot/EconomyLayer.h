#pragma once
// The economy layer's part of start-up, fifth in the app's list of layer entries:
//
//   types:  the inventory items and funds sources with their states and links, and the funds
//           views (balance drawers, slots, the delta effect, the emitter); then the prices,
//           rewards, the shop with its catalogue, the offers and the simulated store (ShopTypes.h)
//
// It needs the types of the layers below first; registering again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterEconomyLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
