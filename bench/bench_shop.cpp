// The counting operator new below pairs with free() on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The shop's hot paths, each beside its floor:
//   BM_PriceCanAfford:   PriceLink.CanAfford of a preloaded currency price (final price in float
//                        maths, the balance read through the link)
//   BM_ShopBuyForCoins:  a whole purchase through the shop: Buy, the currency price paid, the
//                        purchase record updated and stored, an item reward granted, the result
//                        settled and the transaction event raised
//   BM_BareSubtraction:  the floor: a BigNumber balance compared and lowered by the price
//   BM_OfferTick:        one clock tick of the offers controller holding 100 limited, repeating
//                        offers, ticking through a simulated week (the walk of the active and the
//                        scheduled entries, offers firing, expiring and being scheduled again)
// Counter allocs: heap allocations per operation (the global operator new of this program).
//   cmake --preset release && cmake --build --preset release --target bench_shop
//   build/release/bench/bench_shop --benchmark_min_time=0.2
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "assets/boot/AssetsLayer.h"
#include "assets/cache/AssetCache.h"
#include "assets/links/LinkServices.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "assets/links/PriceLink.h"
#include "assets/save/SaveStorageManager.h"
#include "bench/BenchCheck.h"
#include "economy/boot/EconomyLayer.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/shop/ShopManager.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/boot/PlatformLayer.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "ui/boot/UiLayer.h"
#include "ui/pools/AppLookups.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using vantor::core::BigNumber;

// Currencies, a coin price, a key reward, an item for coins and `offers` offer triggers, in memory.
struct ShopWorld {
    std::filesystem::path folder;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    std::shared_ptr<qorvane::shopmanager::ShopManager> shop;
    std::shared_ptr<vantor::core::ModuleConfigAssetLink> config;
    int64_t now = 1'000'000;
    platform::Event<int64_t> tick;

    void Add(std::string address, std::string content, std::string type) {
        platform::AssetEntry e;
        e.address = std::move(address);
        e.kind = platform::AssetKind::DataAsset;
        e.content = std::move(content);
        e.labels = {"Prewarm"};
        e.type = std::move(type);
        catalog->Add(std::move(e));
    }

    explicit ShopWorld(int offers) {
        platform::Log::SetMinimumLevel(platform::LogLevel::Error);
        auto& registry = platform::reflect::TypeRegistry::Default();
        platform::RegisterPlatformLayer(registry);
        vantor::core::RegisterKernelLayer(registry);
        vantor::core::RegisterAssetsLayer(registry);
        vantor::core::RegisterUiLayer(registry);
        qorvane::core::RegisterEconomyLayer(registry);
        char pattern[] = "/tmp/bench-shop-XXXXXX";
        folder = mkdtemp(pattern);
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

        const char* source = "Qorvane.Core.SharedData.Funds.FundsSource";
        Add("Configs/Funds/Coins", R"({"initialAmount": {"stringValue": "0"}, "maxAmount": {"stringValue": "0"}})",
            source);
        Add("Configs/Funds/Keys", R"({"initialAmount": {"stringValue": "0"}, "maxAmount": {"stringValue": "0"}})",
            source);
        Add("Configs/Prices/Coins", R"({"source": {"Path": "Configs/Funds/Coins"}})",
            "Qorvane.Core.SharedData.Funds.FundsPrice");
        Add("Configs/Rewards/Key", R"({"item": {"Path": "Configs/Funds/Keys"}})",
            "Qorvane.Core.SharedData.Inventory.InventoryItemReward");
        Add("Configs/Shop/KeyForCoins",
            R"({"price": {"Path": "Configs/Prices/Coins", "amount": {"stringValue": "100"}}, "rewards": [{"Path": "Configs/Rewards/Key"}]})",
            "Qorvane.Core.SharedData.Shop.ShopItem");
        std::string triggers;
        for (int i = 0; i < offers; ++i) {
            const std::string address = "Configs/Offers/Offer" + std::to_string(i);
            // Offers come at staggered times, last an hour and come back after 10 + i minutes.
            Add(address,
                R"({"offer": {"Path": "Configs/Shop/KeyForCoins"}, "minTimeSinceFirstSession": {"seconds": )" +
                    std::to_string(60 * i) + R"(}, "limited": true, "duration": {"seconds": 3600}, "repeat": true,
                   "repeatAfterTime": {"seconds": )" +
                    std::to_string(600 + 60 * i) + "}}",
                "Qorvane.Core.SharedData.Shop.OfferSystem.OfferTrigger");
            triggers += std::string(triggers.empty() ? "" : ", ") + R"({"Path": ")" + address + R"("})";
        }
        Add("Configs/Shop/ShopConfig", R"({"offerTriggers": [)" + triggers + "]}",
            "Qorvane.Core.SharedData.Shop.ShopConfig");

        platform::AssetSystemSettings settings;
        settings.catalog = catalog;
        settings.registry = &registry;
        assets = std::make_unique<platform::AssetSystem>(runtime, settings);
        auto preload = vantor::core::AssetCache::PreloadAll("Prewarm");
        for (int i = 0; i < 10 && preload->CurrentState() == vantor::core::PromiseState::Pending; ++i)
            runtime.Step(1.0f / 60);
        Check(preload->CurrentState() == vantor::core::PromiseState::Resolved, "preloaded");

        config = vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>("Configs/Shop/ShopConfig");
        shop = std::make_shared<qorvane::shopmanager::ShopManager>(config);
        shop->SetStorage(storage.get());
        shop->Init();
    }
    ~ShopWorld() {
        shop->Unload();
        shop.reset();
        vantor::core::AssetCache::Dispose();
        assets.reset();
        vantor::core::LinkServices::SetStorageProvider(nullptr);
        storage.reset();
        qorvane::core::EconomyLookups::Reset();
        vantor::core::AppLookups::Reset();
        platform::prefs::Prefs::Close();
        std::filesystem::remove_all(folder);
    }
    static void Check(bool ok, const char* what) { bench::Check(ok, what); }
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs"] = benchmark::Counter(double(allocations.load() - before) / double(state.iterations()),
                                                  benchmark::Counter::kDefaults);
}

void BM_PriceCanAfford(benchmark::State& state) {
    ShopWorld world(0);
    auto coins = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Configs/Funds/Coins");
    coins->Value()->Add(BigNumber(1000));
    auto price = vantor::core::Link::Create<vantor::core::PriceLink>("Configs/Prices/Coins");
    price->amount = BigNumber(100);
    const long long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(price->CanAfford(0.25f));
    ReportAllocations(state, before);
    bench::Check(price->CanAfford(0.25f), "affordable");
}
BENCHMARK(BM_PriceCanAfford);

void BM_ShopBuyForCoins(benchmark::State& state) {
    ShopWorld world(0);
    auto coins = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Configs/Funds/Coins")->Value();
    auto item = vantor::core::Link::Create<qorvane::core::shareddata::shop::ShopItemLink>("Configs/Shop/KeyForCoins");
    int succeeded = 0;
    world.shop->OnTransactionCompleted().Subscribe([&](const auto&, qorvane::core::TransactionResult result) {
        if (result == qorvane::core::TransactionResult::Success) ++succeeded;
    });
    coins->Add(BigNumber("1000000000000"));
    const long long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(world.shop->Buy(item));
    ReportAllocations(state, before);
    bench::Check(succeeded == int(state.iterations()), "every purchase succeeded");
}
BENCHMARK(BM_ShopBuyForCoins);

void BM_BareSubtraction(benchmark::State& state) {
    BigNumber balance("1000000000000");
    const BigNumber price(100);
    const long long before = allocations.load();
    for (auto _ : state) {
        if (balance >= price) balance = balance - price;
        benchmark::DoNotOptimize(balance);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_BareSubtraction);

void BM_OfferTick(benchmark::State& state) {
    ShopWorld world(100);
    const int64_t start = world.now;
    int fired = 0;
    world.shop->OfferTriggers()->OnOfferTriggered().Subscribe([&](const auto&, int64_t) { ++fired; });
    const long long before = allocations.load();
    for (auto _ : state) {
        // A simulated week of seconds, then around again from the same state of time.
        if (world.now - start >= 7 * 24 * 3600) world.now = start;
        ++world.now;
        world.tick.Raise(world.now);
    }
    ReportAllocations(state, before);
    state.counters["fired"] = double(fired);
    bench::Check(fired > 0, "offers fired");
}
BENCHMARK(BM_OfferTick);

}  // namespace

BENCHMARK_MAIN();
