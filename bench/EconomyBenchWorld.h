#pragma once
// The economy benchmarks' world: the layers registered, a save store in a fresh temporary folder, the
// economy's clock and tick under the benchmark's control, and data assets added in memory and
// preloaded. A benchmark's own world derives from it, adds its assets, calls Preload() and builds
// its modules; its members go before this teardown does.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "assets/boot/AssetsLayer.h"
#include "assets/cache/AssetCache.h"
#include "assets/links/LinkServices.h"
#include "assets/save/SaveStorageManager.h"
#include "bench/BenchCheck.h"
#include "economy/boot/EconomyLayer.h"
#include "economy/core/EconomyLookups.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/boot/PlatformLayer.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "ui/boot/UiLayer.h"
#include "ui/pools/AppLookups.h"

namespace bench {

struct EconomyBenchWorld {
    std::filesystem::path folder;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    int64_t now = 1'000'000;
    platform::Event<int64_t> tick;

    // `name` names the temporary folder (/tmp/bench-<name>-XXXXXX).
    explicit EconomyBenchWorld(const std::string& name) {
        platform::Log::SetMinimumLevel(platform::LogLevel::Error);
        auto& registry = platform::reflect::TypeRegistry::Default();
        platform::RegisterPlatformLayer(registry);
        vantor::core::RegisterKernelLayer(registry);
        vantor::core::RegisterAssetsLayer(registry);
        vantor::core::RegisterUiLayer(registry);
        qorvane::core::RegisterEconomyLayer(registry);
        std::string pattern = "/tmp/bench-" + name + "-XXXXXX";
        folder = mkdtemp(pattern.data());
        platform::prefs::Prefs::Open(folder);
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
        vantor::core::LinkServices::SetStorageProvider(
            [this] { return static_cast<vantor::core::ISaveStorage*>(storage.get()); });
        qorvane::core::EconomyLookups::Install(
            {nullptr, [this] { return now; },
             [this](std::function<void(int64_t)> h) { return tick.Subscribe(std::move(h)); },
             [this](platform::SubscriptionToken t) { return tick.Unsubscribe(t); }});
        vantor::core::AppLookups::Hooks hooks;
        hooks.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        vantor::core::AppLookups::Install(std::move(hooks));
    }
    EconomyBenchWorld(const EconomyBenchWorld&) = delete;
    EconomyBenchWorld& operator=(const EconomyBenchWorld&) = delete;

    ~EconomyBenchWorld() {
        vantor::core::AssetCache::Dispose();
        assets.reset();
        vantor::core::LinkServices::SetStorageProvider(nullptr);
        storage.reset();
        qorvane::core::EconomyLookups::Reset();
        vantor::core::AppLookups::Reset();
        platform::prefs::Prefs::Close();
        std::filesystem::remove_all(folder);
    }

    // A data asset in the catalog, preloaded with the rest.
    void Add(std::string address, std::string content, std::string type) {
        platform::AssetEntry e;
        e.address = std::move(address);
        e.kind = platform::AssetKind::DataAsset;
        e.content = std::move(content);
        e.labels = {"Prewarm"};
        e.type = std::move(type);
        catalog->Add(std::move(e));
    }

    // Starts the asset system over the catalog and preloads every asset added so far.
    void Preload() {
        platform::AssetSystemSettings settings;
        settings.catalog = catalog;
        settings.registry = &platform::reflect::TypeRegistry::Default();
        assets = std::make_unique<platform::AssetSystem>(runtime, settings);
        auto preload = vantor::core::AssetCache::PreloadAll("Prewarm");
        for (int i = 0; i < 10 && preload->CurrentState() == vantor::core::PromiseState::Pending; ++i)
            runtime.Step(1.0f / 60);
        Check(preload->CurrentState() == vantor::core::PromiseState::Resolved, "preloaded");
    }
};

}  // namespace bench
