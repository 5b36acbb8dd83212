#pragma once
// Registers the module contract and bases and the kernel's data-asset classes (with their field tables) in a type registry, so that
// content can name them. Safe to call more than once.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterKernelTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
