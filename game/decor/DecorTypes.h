#pragma once
// Registers the game's scene components around the level (tutorial hint, decor, sound toggle,
// camera focus, funds-collector label and triggers) with a type registry (idempotent).
#include "platform/reflect/TypeRegistry.h"

namespace tessary::core {

void RegisterDecorTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace tessary::core
