// Cost of one frame over many active objects, each with one per-frame component.
//   ns_per_component: time of one Step divided by the number of components
//   BM_StepWithIdleComponents: each object also carries two components that use no per-frame
//     phase (as most UI and render components do); divided by all three
//   BM_VirtualCallFloor: the same calls made directly over a plain vector (the floor)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace {

struct Ticker : platform::Component {
    int ticks = 0;
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    void Update() override {
        int t = ticks + 1;
        asm volatile("" : "+r"(t));
        ticks = t;
    }
};

// Takes part in the frame (Start, application events) but in none of its per-frame phases.
struct Idle : platform::Component {
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
};

void BM_Step(benchmark::State& state) {
    const int count = int(state.range(0));
    platform::Runtime runtime;
    std::vector<Ticker*> tickers;
    tickers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) tickers.push_back(platform::GameObject::Create("obj")->AddComponent<Ticker>());
    runtime.Step(1 / 60.0f);  // Start runs once here, outside the measurement
    const int before = tickers.front()->ticks;
    int64_t frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runtime.Step(1 / 60.0f);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    // Every component must have run once per measured frame.
    if (tickers.front()->ticks - before != frames || tickers.back()->ticks - before != frames)
        state.SkipWithError("components were not updated once per frame");
    state.counters["components"] = count;
    state.counters["ns_per_component"] = frames > 0 ? ns / (double(frames) * count) : 0;
}
BENCHMARK(BM_Step)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepWithIdleComponents(benchmark::State& state) {
    const int count = int(state.range(0));
    platform::Runtime runtime;
    std::vector<Ticker*> tickers;
    tickers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        platform::GameObject* go = platform::GameObject::Create("obj");
        go->AddComponent<Idle>();
        tickers.push_back(go->AddComponent<Ticker>());
        go->AddComponent<Idle>();
    }
    runtime.Step(1 / 60.0f);
    const int before = tickers.front()->ticks;
    int64_t frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runtime.Step(1 / 60.0f);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (tickers.front()->ticks - before != frames || tickers.back()->ticks - before != frames)
        state.SkipWithError("components were not updated once per frame");
    state.counters["components"] = 3 * count;
    state.counters["ns_per_component"] = frames > 0 ? ns / (double(frames) * 3 * count) : 0;
}
BENCHMARK(BM_StepWithIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: one virtual Update per component over a vector, no engine around it.
void BM_VirtualCallFloor(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<platform::Component>> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_unique<Ticker>());
    int64_t frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& c : list) c->Update();
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (static_cast<Ticker&>(*list.front()).ticks != frames) state.SkipWithError("floor loop skipped calls");
    state.counters["ns_per_component"] = frames > 0 ? ns / (double(frames) * count) : 0;
}
BENCHMARK(BM_VirtualCallFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
