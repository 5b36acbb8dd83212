#pragma once
// The UI layer's part of start-up, called once by the app after the asset layer's environment is
// installed:
//
//   types:       the UI framework's components (adapters, animations, widgets, cameras), the
//                windows with the root canvases, the top bar and the windows manager, the
//                standard windows and the lists, so that templates and scenes can name them;
//                registering again changes nothing
//   the App:     its unload disposes every pool of the framework (after what it disposed before)
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterUiLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
