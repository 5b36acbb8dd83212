#pragma once
// Registers the shared data records of this folder (curve asset, custom animation) with a registry.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterMiscTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
