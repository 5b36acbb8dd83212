/*
 * Runs three registrations on one registry in a fixed order: economy types, then shop types, then
 * idle types.
 */
#include "economy/boot/EconomyLayer.h"

#include "economy/EconomyTypes.h"
#include "economy/idle/IdleTypes.h"
#include "economy/shop/ShopTypes.h"

namespace qorvane::core {

void RegisterEconomyLayer(platform::reflect::TypeRegistry& registry) {
    RegisterEconomyTypes(registry);
    RegisterShopTypes(registry);
    idle::RegisterIdleTypes(registry);
}

}  // namespace qorvane::core
