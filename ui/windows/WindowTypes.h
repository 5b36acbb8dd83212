#pragma once
// Registers the window types (windows, root canvases, appear animations, the top bar, the cover
// and the manager) so that templates can name them and copies carry their fields.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterWindowTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
