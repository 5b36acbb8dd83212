#pragma once
// Registers the ads contract with a type registry: the two module interfaces and the error record.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterAdsTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
