#pragma once
// Registers the account, leaderboard and social widgets with the type registry.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::utils::ui {

void RegisterBackendUiTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::utils::ui
