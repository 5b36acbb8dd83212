#pragma once
// Registers the level shell's saved records and data types with a type registry (idempotent).
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::hypercasual {

void RegisterShellTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::hypercasual
