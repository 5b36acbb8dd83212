#pragma once
// The offer wall's types, for the type registry.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterOfferWallTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::core
