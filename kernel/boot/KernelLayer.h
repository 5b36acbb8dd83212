#pragma once
// The kernel's part of start-up, second in the app's list of layer entries:
//
//   types:  the module contract and its bases, the clock, the kernel's data assets (module configs,
//           event arguments, global events and promises), the boot configuration, the built-in
//           timer and routine manager modules under their service names and the boot object
//           "Vantor.Core.AppBoot", in that order;
//           registering again changes nothing
//
// Needs the platform layer's types first (the data assets the kernel's assets derive from).
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterKernelLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
