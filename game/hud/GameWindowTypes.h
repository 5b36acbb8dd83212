#pragma once
// Registers the game's HUD and level windows (GameHud, LevelCompletedWindow, LevelFailedWindow) so
// that their templates can name them and copies carry their fields (idempotent). The templates
// also use the UI framework's adapters and the economy's balance drawer, registered by their own
// layers.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::hypercasual::ui {

void RegisterGameWindowTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::hypercasual::ui
