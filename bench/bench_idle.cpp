// The idle economy's hot paths, each beside its floor:
//   BM_LevelCost10000:      the cost of upgrade level 10,000 (base 10, x1.15): BigNumberPow's float
//                           phase, then one fixed-point MultiplyByFloat step per level, then the
//                           exact product with the base
//   BM_RawGmpLevelCost10000: the floor: the same fixed-point recurrence in bare mpz calls
//   BM_UpgradePrice1000:    the price of 1,000 levels from level 0 through an upgrade controller
//                           (1,000 level costs summed, then the discount)
//   BM_RawGmpPrice1000:     the floor: the same 1,000 costs by the bare recurrence, summed
//   BM_IdleFrame:           one frame of a test idle game with 100 listed boosters and 50
//                           supervisors whose abilities run: the clock tick through 51 ability
//                           managers, the booster sweep, two total multipliers and each
//                           supervisor's ability query
//   cmake --preset release && cmake --build --preset release --target bench_idle
//   build/release/bench/bench_idle --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmpxx.h>

#include "assets/values/BigNumberExtensions.h"
#include "bench/BenchCheck.h"
#include "bench/EconomyBenchWorld.h"
#include "economy/idle/Boosters.h"
#include "economy/idle/Supervisors.h"
#include "economy/idle/UpgradeController.h"

namespace {

using namespace qorvane::idle;
using vantor::core::BigNumber;
using vantor::core::Link;

// The cost of level n by bare GMP: float powers while at or below 1000, then per further level
// ceil(value * m) in float below 10000 and value * int(1000 * m) / 1000 above, times the base.
mpz_class RawLevelCost(unsigned long base, float m, int64_t n) {
    float x = m;
    int64_t i = 0;
    while (!(x > 1000.0f) && i < n - 1) {
        x *= m;
        ++i;
    }
    if (!(x > 1000.0f)) {
        float power = static_cast<float>(std::pow(double(m), double(n)));
        return mpz_class(std::ceil(float(base) * power));
    }
    mpz_class b(static_cast<long>(x));
    const unsigned long factor = static_cast<unsigned long>(1000.0f * m);
    for (int64_t step = 0; step < n - 1 - i; ++step) {
        if (b < 10000) {
            b = static_cast<long>(std::ceil(float(b.get_si()) * m));  // small values step in float
            continue;
        }
        mpz_mul_ui(b.get_mpz_t(), b.get_mpz_t(), factor);
        mpz_tdiv_q_ui(b.get_mpz_t(), b.get_mpz_t(), 1000);
    }
    return b * base;
}

void BM_LevelCost10000(benchmark::State& state) {
    BigNumber cost;
    for (auto _ : state) {
        cost = detail::LevelCost(BigNumber(10), 1.15f, 10000);
        benchmark::DoNotOptimize(&cost);
    }
    bench::Check(cost.Value() == RawLevelCost(10, 1.15f, 10000), "level 10000 against the bare recurrence");
}

void BM_RawGmpLevelCost10000(benchmark::State& state) {
    mpz_class cost;
    for (auto _ : state) {
        cost = RawLevelCost(10, 1.15f, 10000);
        benchmark::DoNotOptimize(cost.get_mpz_t());
    }
}

class LevelState : public IUpgradableState, public vantor::core::IDeepCopy<LevelState> {
public:
    int64_t level = 0;
    int64_t Level() const override { return level; }
    std::shared_ptr<LevelState> DeepCopy() const override { return std::make_shared<LevelState>(*this); }
};

class Controller : public UpgradeController<UpgradeSettings, LevelState> {
public:
    using UpgradeController::UpgradeController;

protected:
    void OnLevelUp(LevelState& s, int64_t count, bool) override { s.level += count; }
    std::vector<vantor::core::ValueDelta> GetUpgradedValues(const LevelState&, const LevelState&, int64_t) override {
        return {};
    }
};

void BM_UpgradePrice1000(benchmark::State& state) {
    UpgradeSettings settings;
    settings.upgradeCostMultiplier = 1.15f;
    settings.boostLevels.push_back({100000, nullptr});
    Controller controller(settings, std::make_shared<LevelState>(), [] { return 0.0f; });
    BigNumber price;
    for (auto _ : state) {
        price = controller.GetUpgradePrice(1000);
        benchmark::DoNotOptimize(&price);
    }
    mpz_class raw = 0;
    for (int64_t n = 1; n <= 1000; ++n) raw += RawLevelCost(10, 1.15f, n);
    bench::Check(price.Value() == raw, "1000 levels against the bare recurrence");
}

void BM_RawGmpPrice1000(benchmark::State& state) {
    mpz_class sum;
    for (auto _ : state) {
        sum = 0;
        for (int64_t n = 1; n <= 1000; ++n) sum += RawLevelCost(10, 1.15f, n);
        benchmark::DoNotOptimize(sum.get_mpz_t());
    }
}

class Shaft : public ISubordinate {
public:
    ISupervisorsManager* manager = nullptr;
    std::shared_ptr<SupervisorTemplateLink> GetSupervisorTemplate() override {
        return Link::Create<SupervisorTemplateLink>("Supervisors/Template");
    }
    std::string SupervisorsTitle() override { return "Shaft"; }
    ISupervisorsManager* Supervisors() override { return manager; }
};

// A test idle game in memory: 10 booster configs (listed 100 times) and 50 subordinates each with
// an assigned supervisor whose ability runs.
struct IdleWorld : bench::EconomyBenchWorld {
    std::unique_ptr<BoosterManager> boosters;
    std::unique_ptr<SharedSupervisorsManager> shared;
    std::vector<std::unique_ptr<Shaft>> shafts;
    std::vector<std::unique_ptr<SupervisorsManager>> supervisors;
    std::shared_ptr<AbilityLink> ability = Link::Create<AbilityLink>("Abilities/Rush");

    IdleWorld() : EconomyBenchWorld("idle") {
        Add("Configs/Funds/Coins",
            R"({"initialAmount": {"stringValue": "1000000000000"}, "maxAmount": {"stringValue": "0"}})",
            "Qorvane.Core.SharedData.Funds.FundsSource");
        Add("Configs/Prices/Coins", R"({"source": {"Path": "Configs/Funds/Coins"}})",
            "Qorvane.Core.SharedData.Funds.FundsPrice");
        Add("Boosters/Targets/Speed", "{}", "Qorvane.Idle.BoosterTarget");
        Add("Boosters/Targets/Revenue", "{}", "Qorvane.Idle.BoosterTarget");
        for (int i = 0; i < 10; ++i) {
            const bool timed = i < 5;
            Add("Boosters/B" + std::to_string(i),
                std::string(R"({"type": )") + (timed ? "0" : "1") + R"(, "operation": )" + std::to_string(i % 2) +
                    R"(, "target": {"Path": "Boosters/Targets/)" + (i % 3 ? "Speed" : "Revenue") +
                    R"("}, "multiplier": 2, "durationSeconds": )" + (timed ? "1000000" : "0") +
                    R"(, "mergingTag": "t)" + std::to_string(i) + R"("})",
                "Qorvane.Idle.BoosterConfig");
        }
        Add("Abilities/Rush",
            R"({"power": {"stats": [{"level": 1, "value": 3}]}, "duration": {"stats": [{"level": 1, "value": 100000}]},
                "cooldown": {"stats": [{"level": 1, "value": 300}]}})",
            "Qorvane.Idle.Ability");
        Add("Supervisors/Template",
            R"({"namesPool": ["A"], "lastNamesPool": ["B"], "levelsPool": [{"level": 1, "chance": 1}],
            "abilitiesPool": [{"Path": "Abilities/Rush"}], "priceMultiplier": 1,
            "basePrice": {"Path": "Configs/Prices/Coins", "amount": {"stringValue": "10"}}})",
            "Qorvane.Idle.SupervisorTemplate");

        Preload();

        boosters = std::make_unique<BoosterManager>(nullptr, nullptr);
        for (int i = 0; i < 100; ++i)
            boosters->ActivateBooster(Link::Create<BoosterConfigLink>("Boosters/B" + std::to_string(5 + i % 5)), 1,
                                      nullptr);
        for (int i = 0; i < 5; ++i)
            boosters->ActivateBooster(Link::Create<BoosterConfigLink>("Boosters/B" + std::to_string(i)), 1, nullptr);
        // 100 permanent entries plus 5 timed ones: drop five permanent to list exactly 100.
        for (int i = 0; i < 5; ++i) boosters->TryDeactivateBooster(Link::Create<BoosterConfigLink>("Boosters/B5"));
        bench::Check(boosters->State()->boosters.size() == 100, "100 listed boosters");

        shared = std::make_unique<SharedSupervisorsManager>(nullptr);
        for (int i = 0; i < 50; ++i) {
            shafts.push_back(std::make_unique<Shaft>());
            supervisors.push_back(std::make_unique<SupervisorsManager>(
                Link::Create<Link>("Zones/" + std::to_string(i)), shared.get(), nullptr, nullptr, shafts.back().get()));
            shafts.back()->manager = supervisors.back().get();
            auto bought = supervisors.back()->BuyNew();
            bench::Check(bought->CurrentState() == vantor::core::PromiseState::Resolved, "supervisor bought");
            auto activated = supervisors.back()->ActivateCurrentAbility();
            bench::Check(activated->CurrentState() == vantor::core::PromiseState::Resolved, "ability activated");
        }
    }
    ~IdleWorld() {
        supervisors.clear();
        shared.reset();
        boosters.reset();
    }
};

void BM_IdleFrame(benchmark::State& state) {
    IdleWorld world;
    auto speed = Link::Create<BoosterTargetLink>("Boosters/Targets/Speed");
    auto revenue = Link::Create<BoosterTargetLink>("Boosters/Targets/Revenue");
    int64_t total = 0;
    int running = 0;
    for (auto _ : state) {
        world.tick.Raise(world.now);
        world.boosters->CheckExpiredBoosters();
        total = world.boosters->GetTotalMultiplier(speed) + world.boosters->GetTotalMultiplier(revenue);
        running = 0;
        for (auto& manager : world.supervisors)
            if (manager->IsAbilityActive(world.ability)) ++running;
        benchmark::DoNotOptimize(total);
    }
    bench::Check(running == 50, "50 abilities running");
    bench::Check(world.boosters->State()->boosters.size() == 100, "100 boosters still listed");
}

}  // namespace

BENCHMARK(BM_LevelCost10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGmpLevelCost10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpgradePrice1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGmpPrice1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
