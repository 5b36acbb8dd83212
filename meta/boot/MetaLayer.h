#pragma once
// The meta layer's part of start-up, sixth in the app's list of layer entries:
//
//   types:  the skins, their collections, owners and suppliers with their links, the skin
//           manager module with its config and states, the skin views and the reveal window, the
//           skin owner behaviour and the progressive-skin unlocker's interface; the wallet, its
//           module and its view; the progress tracker's records, config and module, its window,
//           rows, toast and badge; the lottery and the fortune wheel with its button; the season
//           pass; the web-service client, its listeners and the custom offer wall's rows
//   attach: AttachMetaLayer, before the App starts: the completion toast listens to the
//           progress tracker once the App's modules are initialised
//
// It needs the types of the layers below first; registering again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::core {

void RegisterMetaLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());
void AttachMetaLayer();

}  // namespace qorvane::core
