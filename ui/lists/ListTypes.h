#pragma once
// Registers the list types (elements, element sets) so that templates can name them.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::utils::ui {

void RegisterListTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::utils::ui
