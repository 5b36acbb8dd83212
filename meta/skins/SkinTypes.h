#pragma once
// Registers the skin types with a type registry: the skin data assets and their links, the skin
// manager (module, interface, config, saved record), skin views, the reveal window, the skin
// selector window and its widgets, and the skin owner component. Calls the registrations of the
// layers below; calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::skinmanager {

void RegisterSkinTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::skinmanager
