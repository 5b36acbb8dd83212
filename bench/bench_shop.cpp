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

#include <memory>
#include <string>

#include "assets/links/ModuleConfigAssetLink.h"
#include "assets/links/PriceLink.h"
#include "bench/BenchCheck.h"
#include "bench/EconomyBenchWorld.h"
#include "bench/CountingNew.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/shop/ShopManager.h"

using bench::allocations;

namespace {

using vantor::core::BigNumber;

// Currencies, a coin price, a key reward, an item for coins and `offers` offer triggers, in memory.
struct ShopWorld : bench::EconomyBenchWorld {
    std::shared_ptr<qorvane::shopmanager::ShopManager> shop;
    std::shared_ptr<vantor::core::ModuleConfigAssetLink> config;

    explicit ShopWorld(int offers) : EconomyBenchWorld("shop") {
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

        Preload();

        config = vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>("Configs/Shop/ShopConfig");
        shop = std::make_shared<qorvane::shopmanager::ShopManager>(config);
        shop->SetStorage(storage.get());
        shop->Init();
    }
    ~ShopWorld() {
        shop->Unload();
        shop.reset();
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
