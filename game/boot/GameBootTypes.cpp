/*
 * Describes the two boot types to a registry once, taking HyperCasualBoot, which is described
 * last, as the sign that both are there.
 */
#include "game/boot/GameBootTypes.h"

#include "game/boot/BaseGameScenario.h"
#include "game/boot/HyperCasualBoot.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::hypercasual {

void RegisterGameBootTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<HyperCasualBoot>()) return;
    platform::json::DescribeRecord<BaseGameScenario>(registry);
    platform::json::DescribeRecord<HyperCasualBoot>(registry);
}

}  // namespace qorvane::hypercasual
