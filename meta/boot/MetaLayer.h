#pragma once
// The meta layer's part of start-up, sixth in the app's list of layer entries:
//
//   types:  the skins, their collections, owners and suppliers with their links, the skin
//           manager module with its config and states, the skin views and the reveal window, the
//           skin owner behaviour and the progressive-skin unlocker's interface; the wallet, its
//           module and its view; the progress tracker's records, config and module
//
// It needs the types of the layers below first; registering again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterMetaLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::core
