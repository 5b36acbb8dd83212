// The view factory's pools: per frame, take 10,000 pooled views of one link and return them all;
// and the factory's per-frame step over 1,000 active views.
//   BM_TakeReturn:        Create<T>(link) 10,000 times, then ReturnToPool on each (in take order)
//   BM_TakeReturnLifo:    the same, returning the last taken first
//   BM_TakeReturnFloor:   the same pops and pushes on a bare vector of pointers
//   BM_Process:           ViewFactory::Update with 1,000 active views (one Process call each)
//   BM_ProcessFloor:      a loop of virtual Process calls over a vector of the same 1,000 views
// Counters: ns_per_view.
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BUILD_TESTS=OFF
//   cmake --build build/rel --target bench_views && build/rel/bench/bench_views --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkTypes.h"
#include "assets/links/ViewLink.h"
#include "assets/views/ViewFactory.h"
#include "assets/views/ViewPool.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "bench/BenchCheck.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"

namespace bench {

using vantor::core::IView;
using vantor::core::IViewPool;

// A view that does next to nothing itself, so the figures show the pool and the factory around it.
// Init stores the owning pool and ReturnToPool hands the view back to it; Process adds to two
// fields, and the benchmarks compare `processed` with the frames they ran.
struct CoinView : platform::Component, IView {
    // The template text in ViewsFixture names this exact string as its component type, so the two
    // must change together.
    static constexpr std::string_view kTypeName = "Bench.CoinView";
    static constexpr std::string_view kModuleName = "Bench";
    IViewPool* pool = nullptr;
    float elapsed = 0.0f;
    long long processed = 0;

    void Init(IViewPool& owner) override { pool = &owner; }
    void TakeFromPool() override {}
    void ReturnToPool() override {
        // pool stays null in views built straight into a vector, as the floor benchmarks do, so
        // for them this call has no effect.
        if (pool) pool->Return(this);
    }
    void Process(float deltaTime) override {
        elapsed += deltaTime;
        ++processed;
    }
    platform::GameObject* GetRoot() override { return gameObject(); }
};

// A runtime, an asset system holding one view template, and the view factory with that link's
// pool warmed up to `capacity` views.
struct ViewsFixture {
    // registry and runtime are declared before assets, which is given a pointer to the one and a
    // reference to the other, so both outlive it when members are destroyed in reverse order.
    platform::reflect::TypeRegistry registry;
    platform::Runtime runtime;
    std::unique_ptr<platform::AssetSystem> assets;
    vantor::core::ViewFactory* factory = nullptr;
    std::shared_ptr<vantor::core::ViewLink> link;

    explicit ViewsFixture(int capacity) {
        platform::Log::ClearSinks();  // nothing of the log in the figures
        platform::RegisterAssetTypes(registry);
        vantor::core::RegisterLinkTypes(registry);
        vantor::core::RegisterLinkTypes();
        platform::json::RegisterRecord<CoinView>(registry).Base<platform::Component>();
        auto catalog = std::make_shared<platform::AssetCatalog>();
        platform::AssetEntry entry;
        entry.address = "UI/Views/Coin";
        entry.kind = platform::AssetKind::Template;
        entry.content = R"({"name": "Coin", "components": [{"type": "Bench.CoinView", "fields": {}}]})";
        catalog->Add(std::move(entry));
        platform::AssetSystemSettings settings;
        settings.catalog = catalog;
        settings.registry = &registry;
        assets = std::make_unique<platform::AssetSystem>(runtime, settings);
        factory = platform::GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
        factory->Init();
        link = vantor::core::Link::Create<vantor::core::ViewLink>("UI/Views/Coin");
        auto warm = factory->WarmUp<CoinView>(link, capacity);
        // Each Step gives the pending promise one more frame to settle. The limit of ten turns a
        // warm-up that never finishes into a failed Check instead of a hang, and a promise that is
        // already settled costs no frame.
        for (int i = 0; i < 10 && warm->CurrentState() == vantor::core::PromiseState::Pending; ++i)
            runtime.Step(1.0f / 60.0f);
        Check(warm->CurrentState() == vantor::core::PromiseState::Resolved, "the pool warmed up");
    }
    ~ViewsFixture() {
        // Pools and cache are reached through static calls, so their contents would carry over to
        // the next fixture, and the benchmark library may call a function several times while it
        // settles on an iteration count. They are emptied while the asset system and the runtime
        // still exist.
        vantor::core::ViewPool::DisposeAllPools();
        vantor::core::AssetCache::Dispose();
        assets.reset();
    }
};

constexpr int kTaken = 10000;
constexpr int kActive = 1000;

// Times whole rounds of kTaken takes followed by kTaken returns; the fixture, the vector and the
// checks lie outside the timed loop. Lifo is a compile-time choice, so the round carries no
// run-time test for the order.
template <bool Lifo>
void TakeReturn(benchmark::State& state) {
    ViewsFixture fixture(kTaken);
    std::vector<CoinView*> taken(kTaken);
    long long views = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTaken; ++i) taken[size_t(i)] = fixture.factory->Create<CoinView>(fixture.link);
        if constexpr (Lifo) {
            for (int i = kTaken - 1; i >= 0; --i) taken[size_t(i)]->ReturnToPool();
        } else {
            for (CoinView* view : taken) view->ReturnToPool();
        }
        views += kTaken;
    }
    for (CoinView* view : taken) Check(view != nullptr, "every take gave a view");
    Check(vantor::core::ViewPool::Pools().front()->ActiveItems().empty(), "every view went back");
    // The fixture was warmed up to kTaken views. Growth beyond that would mean some takes built
    // new views, and the figure would include their creation.
    Check(vantor::core::ViewPool::Pools().front()->CurrentCapacity() == kTaken, "the pool did not grow");
    // The rate is views per measured second, and inverting it gives seconds per view: 10,000 views
    // in 1 ms is 1e7 per second, inverted 1e-7 s, printed as 100n.
    state.counters["ns_per_view"] = benchmark::Counter(double(views), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TakeReturn(benchmark::State& state) { TakeReturn<false>(state); }
void BM_TakeReturnLifo(benchmark::State& state) { TakeReturn<true>(state); }

void BM_TakeReturnFloor(benchmark::State& state) {
    std::vector<CoinView> storage(kTaken);
    std::vector<IView*> idle, active;
    for (auto& view : storage) idle.push_back(&view);
    std::vector<IView*> taken(kTaken);
    long long views = 0;
    for (auto _ : state) {
        // Takes come off the back. The first round takes the last view down to the first and
        // pushes them back in that order, so the first view ends up at the back and the next round
        // runs the other way.
        for (int i = 0; i < kTaken; ++i) {
            taken[size_t(i)] = idle.back();
            idle.pop_back();
        }
        for (IView* view : taken) idle.push_back(view);
        benchmark::DoNotOptimize(idle.data());
        views += kTaken;
    }
    Check(idle.size() == size_t(kTaken), "floor: every view back");
    state.counters["ns_per_view"] = benchmark::Counter(double(views), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Process(benchmark::State& state) {
    ViewsFixture fixture(kActive);
    std::vector<CoinView*> active;
    for (int i = 0; i < kActive; ++i) active.push_back(fixture.factory->Create<CoinView>(fixture.link));
    long long frames = 0;
    for (auto _ : state) {
        // Called directly instead of through runtime.Step, so the rest of the frame loop stays out
        // of the figure.
        fixture.factory->Update();
        ++frames;
    }
    for (CoinView* view : active) Check(view->processed == frames, "every active view processed once per frame");
    state.counters["ns_per_view"] =
        benchmark::Counter(double(frames * kActive), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProcessFloor(benchmark::State& state) {
    std::vector<CoinView> storage(kActive);
    std::vector<IView*> active;
    for (auto& view : storage) active.push_back(&view);
    long long frames = 0;
    for (auto _ : state) {
        for (IView* view : active) view->Process(1.0f / 60.0f);
        // Makes the writes to the views' fields count as observed after each frame, so the
        // compiler cannot merge or drop whole passes.
        benchmark::ClobberMemory();
        ++frames;
    }
    for (auto& view : storage) Check(view.processed == frames, "floor: every view processed");
    state.counters["ns_per_view"] =
        benchmark::Counter(double(frames * kActive), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TakeReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeReturnLifo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeReturnFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Process)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessFloor)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
