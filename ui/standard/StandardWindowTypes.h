#pragma once
// Registers the standard windows so that templates can name them.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::utils::ui {

void RegisterStandardWindowTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::utils::ui
