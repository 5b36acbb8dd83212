/*
 * Fills one type registry with the types of eight layers, from the platform up to the game, so
 * that a test can use components of any of them after a single call.
 */
#pragma once
// Every layer's types, as the app's start-up registers them, for the game's tests.
#include "assets/boot/AssetsLayer.h"
#include "economy/boot/EconomyLayer.h"
#include "game/boot/GameLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "meta/boot/MetaLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "services/boot/ServicesLayer.h"
#include "ui/boot/UiLayer.h"

namespace gametest {

// Without an argument the process-wide registry is filled; a fixture with its own registry passes
// that instead.
inline void RegisterEveryLayer(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default()) {
    platform::RegisterPlatformLayer(registry);
    vantor::core::RegisterKernelLayer(registry);
    vantor::core::RegisterAssetsLayer(registry);
    vantor::core::RegisterUiLayer(registry);
    qorvane::core::RegisterEconomyLayer(registry);
    qorvane::core::RegisterMetaLayer(registry);
    qorvane::core::RegisterServicesLayer(registry);
    tessary::core::RegisterGameLayer(registry);
}

}  // namespace gametest
