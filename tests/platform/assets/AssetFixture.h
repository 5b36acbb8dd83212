#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AssetTestTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"

namespace assettest {

// A runtime with an asset system over a catalog built in memory.
struct AssetFixture : ::testing::Test {
    platform::reflect::TypeRegistry registry;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;

    AssetFixture() {
        RegisterTestTypes(registry);
        Journal().clear();
    }

    platform::AssetSystem& Assets() {
        if (!assets) {
            platform::AssetSystemSettings settings;
            settings.catalog = catalog;
            settings.registry = &registry;
            assets = std::make_unique<platform::AssetSystem>(runtime, settings);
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
    ~AssetFixture() override { assets.reset(); }
};

}  // namespace assettest
