// The UI framework's pool: one frame takes N items and returns them all, in take order (the order in
// which a list's rows or a burst of coins usually go back), at N = 1,000, 10,000 and 100,000.
//   BM_PoolTakeReturn/N:  Pool::Take N times, then ReturnToPool on each, in take order
//   BM_PoolFloor/N:       the same pops and pushes on a bare vector of pointers
// Counters: ns_per_item; the per-item cost should stay flat from 1,000 to 100,000.
//   cmake --preset release && cmake --build --preset release --target bench_pools
//   build/release/bench/bench_pools --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "platform/base/Log.h"
#include "ui/pools/BasePooled.h"
#include "ui/pools/Pool.h"

namespace bench {

using vantor::core::BasePooled;
using vantor::core::IPooled;
using vantor::core::Pool;

void BM_PoolTakeReturn(benchmark::State& state) {
    platform::Log::ClearSinks();
    const int n = static_cast<int>(state.range(0));
    std::shared_ptr<Pool> pool = Pool::Create([] { return std::make_shared<BasePooled>(); });
    pool->WarmUp(n);
    std::vector<IPooled*> taken(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) taken[static_cast<size_t>(i)] = pool->Take();
        for (IPooled* item : taken) item->ReturnToPool();
        benchmark::ClobberMemory();
    }
    Check(pool->ActiveCount() == 0 && pool->CurrentCapacity() == n, "every item back in the pool");
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Pool::DisposeAllPools();
}
BENCHMARK(BM_PoolTakeReturn)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PoolFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<BasePooled>> items;
    std::vector<IPooled*> idle;
    for (int i = 0; i < n; ++i) {
        items.push_back(std::make_unique<BasePooled>());
        idle.push_back(items.back().get());
    }
    std::vector<IPooled*> taken(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            taken[static_cast<size_t>(i)] = idle.back();
            idle.pop_back();
        }
        for (IPooled* item : taken) idle.push_back(item);
        benchmark::ClobberMemory();
    }
    Check(static_cast<int>(idle.size()) == n, "every item back");
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolFloor)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace bench

BENCHMARK_MAIN();
