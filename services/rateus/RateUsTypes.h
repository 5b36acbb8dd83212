#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::rateus {

// The rate-us module, its settings, saved state and window.
void RegisterRateUsTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::rateus
