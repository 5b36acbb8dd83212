#pragma once
// Registers the module descriptors as JSON records, so that module manifests are data assets of
// the content catalog:
//
//     { "$type": "Vantor.Core.ModuleManifest",
//       "module": { "interfaceType": {"type": "Vantor.Core.ITimer"},
//                   "implementationType": {"type": "Vantor.Core.CoroutineTimer"},
//                   "behaviourLink": "Modules/Sound",          optional: an object template
//                   "configLink": "Configs/SoundConfig" },      optional: a ModuleConfig asset
//       "options": { "initializeOnLoad": true, "createOnAppLoaded": false, "state": 0 } }
//
// Type names resolve only to registered types; an unknown name leaves the link without that type.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterModuleDescriptorTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
