#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/runtime/Runtime.h"

namespace assettest {

// A runtime with an asset system over a catalog built in memory; the asset system is made on first
// use, after the case has filled the catalog.
struct InMemoryAssets {
    platform::reflect::TypeRegistry registry;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;

    platform::AssetSystem& Assets() {
        if (!assets) {
            platform::AssetSystemSettings settings;
            settings.catalog = catalog;
            settings.registry = &registry;
            assets = std::make_unique<platform::AssetSystem>(runtime, settings);
            ConfigureAssets(*assets);
        }
        return *assets;
    }

    void Add(std::string address, platform::AssetKind kind, std::string content, std::vector<std::string> labels = {},
             std::string type = "") {
        platform::AssetEntry e;
        e.address = std::move(address);
        e.kind = kind;
        e.content = std::move(content);
        e.labels = std::move(labels);
        e.type = std::move(type);
        catalog->Add(std::move(e));
    }

    void Frame() { runtime.Step(1.0f / 60.0f); }

    // The asset system goes before the runtime.
    virtual ~InMemoryAssets() { assets.reset(); }

protected:
    // Called once on the new asset system (loaders of a fixture's own).
    virtual void ConfigureAssets(platform::AssetSystem&) {}
};

}  // namespace assettest
