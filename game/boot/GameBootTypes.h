#pragma once
// Registers the game's boot object and scenario, and with them the HUD and level windows they show
// (idempotent). The boot scene names HyperCasualBoot and BaseGameScenario.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::hypercasual {

void RegisterGameBootTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::hypercasual
