#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::seasonpass {

// The season pass module, its config, its season data and its saved record.
void RegisterSeasonPassTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::seasonpass
