#pragma once
// The UI layer's part of start-up, fourth in the app's list of layer entries:
//
//   RegisterUiLayer:  the windows with the root canvases, the top bar and the windows manager, the
//                     UI framework's components (adapters, animations, widgets, cameras), the
//                     lists, the standard windows and the toolkit's windows and widgets, in that
//                     order, so that templates and scenes can name them; it needs the layers below
//                     first (platform, kernel, assets); registering again changes nothing
//   AttachUiLayer:    after the asset layer's environment is installed: the App's unload disposes
//                     every pool of the framework (after what it disposed before), and the view
//                     factory makes its pools through the framework's Pool, so one registry lists
//                     every view pool
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterUiLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

void AttachUiLayer();

}  // namespace vantor::core
