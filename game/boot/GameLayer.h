#pragma once
// The game layer's part of start-up, last in the app's list of layer entries:
//
//   types:  the level shell (its state, configs, scene views and switcher, level behaviours, the
//           scene decor and the shell's modules), the puzzle (level config, blocks, level, player,
//           items, skins), the game's windows (hud, level completed and failed, pop-up sequence) and
//           the game's boot with its scenario
//
// It needs the types of the layers below first; registering again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace tessary::core {

void RegisterGameLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace tessary::core
