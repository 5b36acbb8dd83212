#pragma once
#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "InMemoryAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"

namespace assettest {

// A runtime with an asset system over a catalog built in memory, with the test types registered.
struct AssetFixture : ::testing::Test, InMemoryAssets {
    AssetFixture() {
        RegisterTestTypes(registry);
        Journal().clear();
    }
};

}  // namespace assettest
