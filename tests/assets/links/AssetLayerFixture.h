#pragma once
// A runtime and an asset system over a catalog built in memory, with pictures made as Sprite
// assets, the link types registered, and the asset cache and view pools emptied around each case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/cache/AssetCache.h"
#include "assets/links/EngineAssets.h"
#include "assets/links/LinkTypes.h"
#include "assets/views/ViewPool.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"
#include "tests/kernel/Outcomes.h"
#include "tests/platform/assets/InMemoryAssets.h"
#include "tests/support/Preload.h"

namespace linktest {

struct AssetLayerFixture : ::testing::Test, assettest::InMemoryAssets {
    platform::ScopedLogCapture log;

    AssetLayerFixture() {
        platform::RegisterAssetTypes(registry);
        vantor::core::RegisterLinkTypes(registry);
        vantor::core::RegisterLinkTypes();
    }

    void AddPicture(std::string address, std::vector<std::string> labels = {}) {
        Add(std::move(address), platform::AssetKind::Texture, "png", std::move(labels));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Preloads a label and steps until it settles.
    void Preload(const std::string& label) {
        Assets();
        ASSERT_TRUE(testsupport::Preloaded(runtime, label));
    }

    // Every message logged at `level` that contains `text`.
    size_t Count(platform::LogLevel level, std::string_view text) {
        return outcomes::CountLogged(log.Sink(), level, text);
    }

    ~AssetLayerFixture() override {
        vantor::core::ViewPool::DisposeAllPools();
        vantor::core::AssetCache::Dispose();
        assets.reset();
    }

    int pictureLoads = 0;

protected:
    // Pictures load as Sprite assets, counted in pictureLoads.
    void ConfigureAssets(platform::AssetSystem& system) override {
        system.SetLoader(platform::AssetKind::Texture, [this](const platform::AssetEntry&, const std::string&) {
            ++pictureLoads;
            return std::make_shared<vantor::core::Sprite>();
        });
    }
};

using outcomes::FailureKind;
using outcomes::FailureText;
using outcomes::ResultOf;

}  // namespace linktest
