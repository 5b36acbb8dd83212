// The counting operator new below pairs with free() on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Cost of a promise chain: create a promise, Then on it, resolve it, and let both promises go back
// to their pools, single-threaded.
//   ns_per_chain:      time of one chain (two promises: the source and the one Then made)
//   allocs_per_chain:  heap allocations per chain once the pools are warm (counted by the global
//                      operator new of this program)
//   BM_StdFunctionFloor: the same two steps as bare std::function calls, no promise objects
//   BM_NaiveChainFloor:  the same chain from non-pooled objects holding std::function lists
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "kernel/Promise.h"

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

using vantor::core::Promise;

template <typename Chain>
void Measure(benchmark::State& state, Chain&& chain) {
    long long sum = 0;
    for (int i = 0; i < 1000; ++i) chain(sum, i);  // warm the pools
    sum = 0;
    long long chains = 0;
    const long long allocsBefore = allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        chain(sum, static_cast<int>(chains & 0xff));
        ++chains;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const long long allocs = allocations.load() - allocsBefore;
    // Every chain must have run its callback once with its value.
    long long expected = 0;
    for (long long c = 0; c < chains; ++c) expected += (c & 0xff) + 1;
    if (sum != expected) state.SkipWithError("callbacks did not run once per chain");
    state.counters["ns_per_chain"] = chains ? ns / double(chains) : 0;
    state.counters["allocs_per_chain"] = chains ? double(allocs) / double(chains) : 0;
}

void BM_ValuelessChain(benchmark::State& state) {
    Measure(state, [](long long& sum, int i) {
        auto source = Promise<>::Create();
        auto derived = source->Then([&sum, i] { sum += i; });
        derived->Done([&sum] { sum += 1; });
        source->Resolve();
        asm volatile("" ::"r"(derived.get()) : "memory");
    });
}
BENCHMARK(BM_ValuelessChain)->Iterations(1000000);

void BM_TypedChain(benchmark::State& state) {
    Measure(state, [](long long& sum, int i) {
        auto source = Promise<int>::Create();
        auto derived = source->Then([&sum](const int& v) { sum += v; });
        derived->Done([&sum] { sum += 1; });
        source->Resolve(i);
        asm volatile("" ::"r"(derived.get()) : "memory");
    });
}
BENCHMARK(BM_TypedChain)->Iterations(1000000);

// The floor: a success callback and the derived step's callback, each in a std::function, called
// in turn.
void BM_StdFunctionFloor(benchmark::State& state) {
    Measure(state, [](long long& sum, int i) {
        std::function<void()> onSuccess = [&sum, i] { sum += i; };
        std::function<void()> derivedDone = [&sum] { sum += 1; };
        asm volatile("" ::"r"(&onSuccess), "r"(&derivedDone) : "memory");
        onSuccess();
        derivedDone();
    });
}
BENCHMARK(BM_StdFunctionFloor)->Iterations(1000000);

// A chain from plain objects: each step a shared object with a list of std::function callbacks.
struct NaiveStep {
    std::vector<std::function<void()>> done;
    void Resolve() {
        for (auto& f : done) f();
    }
};

void BM_NaiveChainFloor(benchmark::State& state) {
    Measure(state, [](long long& sum, int i) {
        auto source = std::make_shared<NaiveStep>();
        auto derived = std::make_shared<NaiveStep>();
        source->done.emplace_back([&sum, i, derived] {
            sum += i;
            derived->Resolve();
        });
        derived->done.emplace_back([&sum] { sum += 1; });
        source->Resolve();
    });
}
BENCHMARK(BM_NaiveChainFloor)->Iterations(1000000);

}  // namespace

BENCHMARK_MAIN();
