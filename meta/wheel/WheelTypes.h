#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::fortunewheel {

// The fortune wheel's window and its segment.
void RegisterWheelTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::fortunewheel
