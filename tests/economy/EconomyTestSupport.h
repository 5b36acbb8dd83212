/*
 * Provides the base class for economy tests and the helpers that write their catalog entries. The
 * constructor registers the types, opens the storage and makes it reachable for links through
 * LinkServices. A test then adds its entries, calls Preload and reads currencies with Source; a
 * second OpenStorage plays a restart. The pools, the asset cache and the storage provider are
 * shared by the process, so the destructor clears them.
 */
#pragma once
// A runtime, an asset system over an in-memory catalog of currencies and a real save storage over
// a temporary preference folder, with the economy's types registered in the default registry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkServices.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/views/ViewPool.h"
#include "economy/EconomyTypes.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/funds/FundsSource.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "assets/boot/AssetsLayer.h"
#include "economy/boot/EconomyLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

namespace economytest {

using vantor::core::BigNumber;

// Returns the process-wide registry and registers every layer on each call, so the layer functions
// have to accept being repeated. The fixture calls it at least once per test.
inline platform::reflect::TypeRegistry& Registry() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    platform::RegisterPlatformLayer(registry);
    vantor::core::RegisterKernelLayer(registry);
    vantor::core::RegisterAssetsLayer(registry);
    vantor::core::RegisterUiLayer(registry);
    qorvane::core::RegisterEconomyLayer(registry);
    return registry;
}

// A currency entry: {"initialAmount": ..., "maxAmount": ...} with the "Prewarm" label.
inline std::string Currency(const std::string& initial, const std::string& max = "0", const std::string& view = "") {
    // Currency("10") gives {"initialAmount": {"stringValue": "10"}, "maxAmount": {"stringValue":
    // "0"}}. The arguments are pasted in without escaping, so they must not contain quotes or
    // backslashes.
    std::string text = R"({"initialAmount": {"stringValue": ")" + initial + R"("}, "maxAmount": {"stringValue": ")" +
                       max + R"("})";
    // Without a view the key is left out altogether, not written with an empty path.
    if (!view.empty()) text += R"(, "emitterView": {"Path": ")" + view + R"("})";
    return text + "}";
}

struct EconomyFixture : ::testing::Test {
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    testsupport::TempPrefs tempPrefs{"economy-test"};
    // Refers into tempPrefs, so it has to be declared after it.
    const std::filesystem::path& folder = tempPrefs.folder();
    platform::ScopedLogCapture log;

    EconomyFixture() {
        Registry();
        OpenStorage();
        // The lambda asks for the pointer at each call, so links find the new storage after
        // OpenStorage has replaced the old one. It captures `this` and must not outlive the
        // fixture.
        vantor::core::LinkServices::SetStorageProvider([this] {
            return static_cast<vantor::core::ISaveStorage*>(storage.get());
        });
    }
    // Order matters: pools and cached assets go before the asset system, and the provider is
    // cleared before the storage it points to. The storage is reset here because tempPrefs,
    // declared after it, would otherwise be destroyed first.
    ~EconomyFixture() override {
        vantor::core::ViewPool::DisposeAllPools();
        vantor::core::AssetCache::Dispose();
        assets.reset();
        vantor::core::LinkServices::SetStorageProvider(nullptr);
        storage.reset();
    }

    // A fresh storage that reads what the preference store holds (as after a restart).
    void OpenStorage() {
        // The new manager is constructed before the old one is destroyed; Init runs when only the
        // new one is left.
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
    }

    void AddData(std::string address, std::string content, std::string type,
                 std::vector<std::string> labels = {"Prewarm"}) {
        testsupport::AddEntry(*catalog, std::move(address), platform::AssetKind::DataAsset, std::move(content),
                              std::move(labels), std::move(type));
    }
    void AddCurrency(std::string address, const std::string& initial, const std::string& max = "0",
                     const std::string& view = "") {
        AddData(std::move(address), Currency(initial, max, view), "Qorvane.Core.SharedData.Funds.FundsSource");
    }
    void AddTemplate(std::string address, std::string content) {
        testsupport::AddEntry(*catalog, std::move(address), platform::AssetKind::Template, std::move(content));
    }

    // Built on the first call, which leaves a test time to fill the catalog; later calls return
    // the same system.
    platform::AssetSystem& Assets() {
        if (!assets) {
            assets = testsupport::MakeAssetSystem(runtime, catalog, &Registry());
        }
        return *assets;
    }

    void Frame(float dt = 1.0f / 60.0f) { runtime.Step(dt); }

    void Preload() {
        Assets();
        // A failed assertion leaves only this method, so the calling test continues unless it
        // checks for the failure.
        ASSERT_TRUE(testsupport::Preloaded(runtime));
    }

    // The currency read through a new link, as users read it.
    std::shared_ptr<qorvane::core::IFundsSource> Source(const std::string& address) {
        auto link = vantor::core::Link::Create<qorvane::core::FundsSourceLink>(address);
        // Keeps the link alive until the fixture's members are destroyed, even if the caller holds
        // just the source.
        links.push_back(link);
        return link->Value();
    }

    // Dereferences the source without a check, so it must not be null.
    static std::string Balance(const std::shared_ptr<qorvane::core::IFundsSource>& source) {
        return source->Amount().Value().ToDecimalString();
    }

    std::vector<std::shared_ptr<qorvane::core::FundsSourceLink>> links;
};

}  // namespace economytest
