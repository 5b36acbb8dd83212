/*
 * Registers the offer-wall interface, the config with its nested simulation settings, the manager,
 * the simulated window and the button in one call.
 */
#include "services/offerwall/OfferWallTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/offerwall/FyberConfig.h"
#include "services/offerwall/FyberManager.h"
#include "services/offerwall/IOfferWall.h"
#include "services/offerwall/OpenOfferWallButton.h"
#include "services/offerwall/SimulatedOfferWallWindow.h"

namespace qorvane::core {

void RegisterOfferWallTypes(platform::reflect::TypeRegistry& registry) {
    // The interface is registered first and stands for the set, so a repeated call stops here.
    // Registering it alone beforehand would skip the other four.
    if (registry.IsRegistered<IOfferWall>()) return;
    platform::json::DescribeRecord<IOfferWall>(registry);
    using namespace qorvane::offerwall;
    platform::json::DescribeRecord<FyberConfig::Simulation>(registry);
    platform::json::DescribeRecord<FyberConfig>(registry);
    platform::json::DescribeRecord<FyberManager>(registry);
    platform::json::DescribeRecord<SimulatedOfferWallWindow>(registry);
    platform::json::DescribeRecord<OpenOfferWallButton>(registry);
}

}  // namespace qorvane::core
