#pragma once
// Registers the idle economy's types: its data assets, links, saved records, rewards and
// components. Calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::idle {

void RegisterIdleTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::idle
