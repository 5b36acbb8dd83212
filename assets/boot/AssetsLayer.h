#pragma once
// The asset layer's part of start-up, third in the app's list of layer entries.
//
// RegisterAssetsLayer registers, in a fixed order, every type of the layer with a registry: the
// module descriptors (manifests read from content), the save format, links, views, localization,
// sound and the shared records, and the built-in modules of this layer under their service names
// ("Vantor.Core.ISaveStorage", "Vantor.Core.INetworkManager", "Vantor.Core.ILocalizationManager";
// the view factory registers itself). It needs the platform's and the kernel's types first
// (RegisterPlatformLayer, RegisterKernelLayer). Calling it again does nothing.
//
// AttachAssetsLayer fills App::Environment() from the asset cache on `assets` (label preloads,
// the boot configuration "Configs/BootConfig", preloaded templates, disposal at unload) and points
// the links at the App's save storage and sound module. The asset system must outlive the App.
#include "platform/assets/AssetSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterAssetsLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

void AttachAssetsLayer(platform::AssetSystem& assets);

}  // namespace vantor::core
