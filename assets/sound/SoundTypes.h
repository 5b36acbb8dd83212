#pragma once
// Registers the sound module's types (module, interface, config and saved record) with a registry.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::sound {

void RegisterSoundTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::sound
