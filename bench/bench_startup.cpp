// Start-up of a headless App with 60 manifest modules (each but the first depends on the one
// before it, and every seventh also on the module seven before it), plus the kernel's timer,
// routine manager and clock as built-ins. Asset reading is excluded: the "Module" preload answers
// at once with manifests made in memory.
//   us_to_initialized: microseconds from App::Create to ModulesInitialized (frames stepped at 1/60 s)
//   frames:            frames stepped until ModulesInitialized
// The baseline BM_ConstructModulesOnly makes, sets up and initialises the same 60 objects directly.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/time/Clock.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleFactory.h"
#include "kernel/modules/ModuleManifest.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/AppTypes.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Runtime.h"

namespace {

using namespace vantor::core;

// Names have room for two digits, so this can be at most 100 (numbers 0 to 99).
constexpr int kModules = 60;

// Builds a type name at compile time: Kind 'M' and N = 7 give "Bench.M07". The array is static, so
// string views of it stay valid, and the closing zero is what ends them.
template <char Kind, int N>
struct BenchName {
    static constexpr char value[] = {'B', 'e', 'n', 'c', 'h', '.', Kind, static_cast<char>('0' + N / 10),
                                     static_cast<char>('0' + N % 10), '\0'};
};

// The base is virtual because MakeAll converts each module to a pointer to IModule, which compiles
// only if that base is unambiguous.
template <int N>
class IBench : public virtual IModule {
public:
    static constexpr std::string_view kTypeName{BenchName<'I', N>::value};
    static constexpr std::string_view kModuleName = "Bench";
};

// Adds no behaviour of its own, so set-up and initialisation cost whatever Module does.
template <int N>
class BenchModule : public Module, public IBench<N> {
public:
    static constexpr std::string_view kTypeName{BenchName<'M', N>::value};
    static constexpr std::string_view kModuleName = "Bench";
};

// Drops every message, so logging through this interface adds next to nothing to the timings.
class SilentLogger : public ILogger {
public:
    void Log(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogException(const std::exception_ptr&) override {}
};

// Registers the interface and the module, then marks the dependencies: module 0 has none, module 8
// needs 7, and module 14 needs 13 and 7.
template <int N>
void RegisterOne(platform::reflect::TypeRegistry& registry) {
    registry.Register<IBench<N>>().template Interface<IModule>();
    auto builder = registry.Register<BenchModule<N>>().template Base<Module>().template Interface<IBench<N>>();
    // The choice must be made at compile time: for module 0 a plain if would still instantiate
    // IBench<-1>.
    if constexpr (N >= 7 && N % 7 == 0)
        builder.Mark(DependsOnModules::Key, DependsOnModules::Of<IBench<N - 1>, IBench<N - 7>>());
    else if constexpr (N >= 1)
        builder.Mark(DependsOnModules::Key, DependsOnModules::Of<IBench<N - 1>>());
}

template <int... N>
void RegisterAll(platform::reflect::TypeRegistry& registry, std::integer_sequence<int, N...>) {
    (RegisterOne<N>(registry), ...);
}

// Expands to one make_shared per number, giving the modules in the order 0 to 59.
template <int... N>
std::vector<std::shared_ptr<IModule>> MakeAll(std::integer_sequence<int, N...>) {
    return {std::make_shared<BenchModule<N>>()...};
}

// Needs Setup to have run, since everything is looked up in the registry. A module finds its
// interface by number: dropping the seven characters of "Bench.M" from "Bench.M07" leaves "07",
// which gives "Bench.I07".
std::vector<std::shared_ptr<platform::Asset>> Manifests() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    std::vector<std::shared_ptr<platform::Asset>> manifests;
    auto add = [&](const platform::reflect::TypeInfo* impl, const platform::reflect::TypeInfo* iface) {
        auto manifest = std::make_shared<ModuleManifest>();
        manifest->module = ModuleLink::Create(impl, iface, nullptr, nullptr);
        manifests.push_back(manifest);
    };
    // These three built-ins are the + 3 in the count of ready modules that BM_StartUp checks.
    add(registry.Find<CoroutineTimer>(), registry.Find<ITimer>());
    add(registry.Find<CoroutineManager>(), registry.Find<ICoroutineManager>());
    add(registry.Find<Clock>(), registry.Find<IClock>());
    // Listed last first, so that most modules are created as dependencies of later ones.
    for (const auto* type : registry.Types())
        if (type->ModuleName() == "Bench" && type->FullName().rfind("Bench.M", 0) == 0)
            add(type, registry.Find(std::string("Bench.I") + type->FullName().substr(7)));
    return manifests;
}

// The registry is shared by the whole process, while the library may call a benchmark function
// several times, so the flag limits registration to the first call.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = platform::reflect::TypeRegistry::Default();
    RegisterKernelTypes(registry);
    RegisterAppTypes(registry);
    RegisterAll(registry, std::make_integer_sequence<int, kModules>{});
}

void BM_StartUp(benchmark::State& state) {
    Setup();
    platform::ScopedLogCapture quiet;
    // Made once, outside the measured span, and shared by all iterations.
    const auto manifests = Manifests();
    long long frames = 0, runs = 0;
    double micros = 0;
    for (auto _ : state) {
        // App keeps its state in statics, so each run clears what the previous one left and then
        // gets a runtime of its own.
        App::ResetStaticStateForTests();
        platform::Runtime runtime;
        // The callback holds manifests by reference, so it must not outlive this function; the
        // environment is replaced at the end for that reason.
        App::Environment().preloadAll = [&manifests](const std::string& label) {
            if (label == "Module") return Promise<AppEnvironment::AssetList>::Resolved(manifests);
            return Promise<AppEnvironment::AssetList>::Resolved({});
        };
        auto factory = MakeModuleFactory();
        const auto start = std::chrono::steady_clock::now();
        App::Create(nullptr, std::make_shared<SilentLogger>(), factory, false);
        int stepped = 0;
        // The limit of 100 frames ends the loop if start-up stalls. Frames run back to back; 1/60
        // s is the simulated step, not a wait.
        while (App::State() != AppState::ModulesInitialized && stepped < 100) {
            runtime.Step(1.0f / 60.0f);
            ++stepped;
        }
        const auto end = std::chrono::steady_clock::now();
        // With manual timing the library takes the duration from here, in seconds, so every
        // completed iteration has to set it.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Reaching the state is not enough: 60 + 3 = 63 modules must be ready. A failed run leaves
        // before the sums are updated, so the averages hold successful runs alone.
        if (App::State() != AppState::ModulesInitialized || App::Core()->ReadyModules().size() != kModules + 3) {
            state.SkipWithError("start-up did not reach ModulesInitialized with every module");
            break;
        }
        micros += std::chrono::duration<double, std::micro>(end - start).count();
        frames += stepped;
        ++runs;
        // Unloading comes after the end time was taken, so it is not measured, and while the
        // runtime still exists.
        App::CoreShared()->Unload();
    }
    App::ResetStaticStateForTests();
    App::Environment() = AppEnvironment{};
    // Without a successful run there is nothing to average, and the division would be by zero.
    if (runs > 0) {
        state.counters["us_to_initialized"] = micros / static_cast<double>(runs);
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(runs);
    }
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Leaves out manifests, the factory, dependency order and frames, so the gap to BM_StartUp is the
// cost of those. The modules are also destroyed inside the timed loop.
void BM_ConstructModulesOnly(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        auto modules = MakeAll(std::make_integer_sequence<int, kModules>{});
        int ready = 0;
        for (auto& module : modules) {
            module->SetUp(nullptr);
            // The count is checked with no frame stepped in between, so a module passes only if
            // its Init finishes during this loop.
            module->Init()->Done([&ready] { ++ready; });
        }
        // An empty instruction that claims to change ready, so the compiler cannot assume its
        // value and remove the work behind it.
        asm volatile("" : "+r"(ready));
        if (ready != kModules) state.SkipWithError("not every module initialised");
    }
}
BENCHMARK(BM_ConstructModulesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
