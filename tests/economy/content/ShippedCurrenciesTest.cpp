/*
 * Loads two currencies from the shipped catalog through a real asset system and checks their cap,
 * starting balance and flight view. The type registry has to be filled by every layer first,
 * because the asset system is built over it. Each case then goes from catalog entry to link, from
 * link to loaded source, and from the source's emitter view to the JSON file behind it. The asset
 * cache is reached through static calls rather than owned by the test, so it is disposed at the
 * end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assets/cache/AssetCache.h"
#include "economy/EconomyTypes.h"
#include "economy/core/FundsSourceLink.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"
#include "assets/boot/AssetsLayer.h"
#include "economy/boot/EconomyLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"
#include "tests/support/Catalog.h"

namespace {

// The game's own catalog lists the coins and the keys as preloaded currencies that read as funds
// sources: coins uncapped, keys capped at 3, both starting at 0, each flying to its balance with its
// own coin-flight view.
TEST(ShippedCurrencies, CoinsAndKeysLoadFromTheContent) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    platform::RegisterPlatformLayer(registry);
    vantor::core::RegisterKernelLayer(registry);
    vantor::core::RegisterAssetsLayer(registry);
    vantor::core::RegisterUiLayer(registry);
    qorvane::core::RegisterEconomyLayer(registry);
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    auto catalog = testsupport::ShippedCatalog();
    auto assets = testsupport::MakeAssetSystem(runtime, catalog, &registry);

    struct Case {
        const char* address;
        const char* max;
        const char* flight;
    } cases[] = {{"Funds/Coins", "0", "Views/Flights/Coins"}, {"Funds/Keys", "3", "Views/Flights/Keys"}};
    for (const Case& c : cases) {
        const platform::AssetEntry* entry = catalog->Find(c.address);
        ASSERT_NE(entry, nullptr) << c.address;
        EXPECT_TRUE(entry->HasLabel("Prewarm")) << c.address;
        auto link = vantor::core::Link::Create<qorvane::core::FundsSourceLink>(c.address);
        auto loaded = link->Load();
        // A load may need some frames, so the runtime is stepped while the promise is pending.
        // After five steps the loop gives up, and the null check on the source fails instead of
        // the test hanging.
        for (int i = 0; i < 5 && loaded->CurrentState() == vantor::core::PromiseState::Pending; ++i)
            runtime.Step(1.0f / 60.0f);
        std::shared_ptr<qorvane::core::IFundsSource> source;
        // On a resolved promise the callback runs within this call, so the source is set before
        // the next line checks it.
        loaded->Done([&](const std::shared_ptr<qorvane::core::IFundsSource>& value) { source = value; });
        ASSERT_NE(source, nullptr) << c.address;
        EXPECT_EQ(source->MaxAmount().ToDecimalString(), c.max);
        EXPECT_EQ(source->Amount().Value().ToDecimalString(), "0");
        ASSERT_TRUE(source->EmitterView()->HasValue()) << c.address;
        EXPECT_EQ(source->EmitterView()->GetPath(), c.flight);
        // The view is a template whose root carries the particles and the emitter.
        const platform::AssetEntry* view = catalog->Find(c.flight);
        ASSERT_NE(view, nullptr) << c.flight;
        EXPECT_EQ(view->kind, platform::AssetKind::Template);
        std::ifstream file(testsupport::ContentFolder() / view->file);
        const auto document = nlohmann::json::parse(file);
        std::vector<std::string> types;
        for (const auto& component : document["components"]) types.push_back(component["type"]);
        // The order counts as well as the set: the next check reads maxParticlesAmount from index
        // 1, which has to be the emitter.
        EXPECT_EQ(types, (std::vector<std::string>{"Platform.ParticleSystem", "Qorvane.Utils.UI.FundsEmitter"}));
        EXPECT_GT(document["components"][1]["fields"]["maxParticlesAmount"].get<int>(), 0);
    }
    vantor::core::AssetCache::Dispose();
}

}  // namespace
