#pragma once
// The platform layer's part of start-up, the first of the app's list of layer entries:
//
//   types:  the data assets ("Platform.DataAsset", "Platform.TextAsset"), the built-in value types
//           ("System.Int32", "System.String", ...) that generic types take as arguments, the UI toolkit's
//           components (rect transforms, canvases, layout groups, graphics, selectables), the
//           render components (cameras, lights, mesh filters and renderers, particle systems) and
//           the physics components (colliders, rigidbodies), in that order;
//           registering again changes nothing
//
// The platform's systems join the frame themselves, when they are first used (the asset system on
// construction, input and audio when attached).
#include "platform/reflect/TypeRegistry.h"

namespace platform {

void RegisterPlatformLayer(reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());

}  // namespace platform
