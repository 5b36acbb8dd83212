#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/Catalog.h"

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
            assets = testsupport::MakeAssetSystem(runtime, catalog, &registry);
            ConfigureAssets(*assets);
        }
        return *assets;
    }

    void Add(std::string address, platform::AssetKind kind, std::string content, std::vector<std::string> labels = {},
             std::string type = "") {
        testsupport::AddEntry(*catalog, std::move(address), kind, std::move(content), std::move(labels),
                              std::move(type));
    }

    void Frame() { runtime.Step(1.0f / 60.0f); }

    // The asset system goes before the runtime.
    virtual ~InMemoryAssets() { assets.reset(); }

protected:
    // Called once on the new asset system (loaders of a fixture's own).
    virtual void ConfigureAssets(platform::AssetSystem&) {}
};

}  // namespace assettest
