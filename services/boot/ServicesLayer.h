#pragma once
// The services layer's part of start-up, seventh in the app's list of layer entries:
//
//   types:  the ads manager and wrapper interfaces and the rewarded ad's error arguments, the ads
//           modules, their configs and on-screen windows; the notifications module, its assets,
//           config and saved cache; the rate-us module, its settings, saved state and window; the
//           offer-wall interface
//
// It needs the types of the layers below first; registering again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterServicesLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
