#pragma once
// Registers the view factory (the built-in module behind IViewFactory) and the view contract with a
// type registry, after the kernel's types. Calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterViewTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
