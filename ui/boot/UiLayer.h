#pragma once
// The UI layer's part of start-up, called once by the app after the asset layer's environment is
// installed:
//
//   types:       the UI framework's components (adapters, animations, widgets, cameras), the
//                windows with the root canvases, the top bar and the windows manager, the
//                standard windows, the lists and the toolkit's windows and widgets, so that
//                templates and scenes can name them;
//                registering again changes nothing
//   the App:     its unload disposes every pool of the framework (after what it disposed before)
//   views:       the view factory makes its pools through the framework's Pool, so one registry
//                lists every view pool
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterUiLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
