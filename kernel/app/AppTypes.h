#pragma once
// Registers the boot configuration and the built-in timer and routine manager modules under their
// service names, so that manifests can name them. Safe to call more than once.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterAppTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
