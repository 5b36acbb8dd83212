#pragma once
// The analytics module's types, for the type registry.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterAnalyticsTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::core
