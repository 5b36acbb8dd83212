#pragma once
// Registers the backend's client modules, their configs and records (called from the services
// layer's entry).
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::playfab {

void RegisterBackendTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::playfab
