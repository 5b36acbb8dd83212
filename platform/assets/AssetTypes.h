#pragma once
// Registers the asset layer's own types (DataAsset, TextAsset) with a type registry. Call once at
// start-up, before data assets are read; calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace platform {

void RegisterAssetTypes(reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());

}  // namespace platform
