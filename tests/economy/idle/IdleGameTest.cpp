// One small idle game wiring every part together through the public contract, saved and read
// back after a restart.
#include <gtest/gtest.h>

#include "assets/save/ISaveStorage.h"
#include "economy/idle/Boosters.h"
#include "economy/idle/IdleRewards.h"
#include "economy/idle/Prestige.h"
#include "economy/idle/Supervisors.h"
#include "economy/idle/Unlocker.h"
#include "economy/idle/UpgradeController.h"
#include "tests/economy/idle/IdleGameFixture.h"

namespace {

using namespace qorvane::idle;
using idletest::BigNumber;
using vantor::core::Link;

class DrillState : public IUpgradableState, public vantor::core::IDeepCopy<DrillState> {
public:
    static constexpr std::string_view kTypeName = "Tests.Idle.DrillState";
    static constexpr std::string_view kModuleName = "Tests";
    int64_t level = 0;
    int64_t Level() const override { return level; }
    // A plain member copy is enough while the level is the only data. A pointer member added later
    // would be shared between both copies and would need copying here.
    std::shared_ptr<DrillState> DeepCopy() const override { return std::make_shared<DrillState>(*this); }
    static void Describe(platform::json::RecordBuilder<DrillState>& record) {
        record.Field("level", &DrillState::level);
    }
};

// The game's own saved record, embedding the economy's records.
class GameState {
public:
    static constexpr std::string_view kTypeName = "Tests.Idle.GameState";
    static constexpr std::string_view kModuleName = "Tests";
    // The parts are created together with the record, so a first run with no save can pass each
    // one to its controller without null checks.
    std::shared_ptr<DrillState> drill = std::make_shared<DrillState>();
    std::shared_ptr<PrestigeState> prestige = std::make_shared<PrestigeState>();
    std::shared_ptr<BoostersState> boosters = std::make_shared<BoostersState>();
    std::shared_ptr<SupervisorsPool> pool = std::make_shared<SupervisorsPool>();
    std::shared_ptr<SubordinateState> mine = std::make_shared<SubordinateState>();
    std::shared_ptr<SharedSupervisorsManagerState> shared = std::make_shared<SharedSupervisorsManagerState>();
    static void Describe(platform::json::RecordBuilder<GameState>& record) {
        // A part that is not listed here would not be written to the save and would come back at
        // its default after a restart.
        record.Field("drill", &GameState::drill)
            .Field("prestige", &GameState::prestige)
            .Field("boosters", &GameState::boosters)
            .Field("pool", &GameState::pool)
            .Field("mine", &GameState::mine)
            .Field("shared", &GameState::shared);
    }
};

class Drill : public UpgradeController<UpgradeSettings, DrillState> {
public:
    using UpgradeController::UpgradeController;

protected:
    // The level has to be raised here by the whole count, since LevelUp(3) is one purchase of
    // three levels.
    void OnLevelUp(DrillState& upgradable, int64_t count, bool) override { upgradable.level += count; }
    std::vector<vantor::core::ValueDelta> GetUpgradedValues(const DrillState&, const DrillState&, int64_t) override {
        return {};
    }
};

class Ladder : public PrestigeController<PrestigeState, GameState> {
public:
    using PrestigeController::PrestigeController;

protected:
    vantor::core::IPromisePtr<> ProcessUpgrade() override {
        // This is the same DrillState object that the Drill controller works on, so the reset
        // takes effect there at once and its next level is priced from the start again.
        state->drill->level = 0;
        return vantor::core::Promise<>::Resolved();
    }
};

// Everything one run of the game builds over its saved record.
struct GameRun {
    // Members are destroyed in reverse order, so the supervisors go before the shared manager
    // whose raw pointer they were given, and this record is released last. Keep that order when
    // adding a part.
    std::shared_ptr<GameState> state;
    std::unique_ptr<Drill> drill;
    std::unique_ptr<Ladder> ladder;
    std::unique_ptr<Unlocker> unlocker;
    std::unique_ptr<BoosterManager> boosters;
    std::unique_ptr<SharedSupervisorsManager> shared;
    std::unique_ptr<SupervisorsManager> supervisors;
    platform::SubscriptionToken saveToken = 0;
};

struct IdleGameTest : idletest::IdleGameFixture {
    idletest::Mine mine;
    std::shared_ptr<idletest::TestIdleGame> game;
    std::unique_ptr<GameRun> run;

    // The order counts: record types first, then the data that uses them, then the preload, and
    // Start last, because it builds controllers over loaded content and sets fields of the game
    // module.
    void SetUp() override {
        platform::json::DescribeRecord<DrillState>(economytest::Registry());
        platform::json::DescribeRecord<GameState>(economytest::Registry());
        AddGameContent();
        AddData("Boosters/Targets/Speed", "{}", "Qorvane.Idle.BoosterTarget");
        AddData(
            "Boosters/speed_x2",
            R"({"operation": 1, "target": {"Path": "Boosters/Targets/Speed"}, "multiplier": 2, "durationSeconds": 30})",
            "Qorvane.Idle.BoosterConfig");
        AddData("Rewards/Speed", R"({"booster": {"Path": "Boosters/speed_x2"}, "amount": {"stringValue": "2"}})",
                "Qorvane.Core.SharedData.Boosters.BoosterReward");
        Preload();
        game = AddModule<idletest::TestIdleGame>();
        Start();
    }
    void TearDown() override { Stop(); }

    void Start() {
        run = std::make_unique<GameRun>();
        run->state = storage->LoadOrCreateNew<GameState>();
        // The lambda captures this local pointer and not the run, so the save hook keeps the
        // record alive by itself and does not depend on the run object.
        auto state = run->state;
        run->saveToken = storage->RegisterState<GameState>([state] { return state; });

        UpgradeSettings drill;
        // Each level costs twice the one before: 20, 40, 80. The boost level at 50 lies far above
        // the levels reached here, so its empty entry plays no part.
        drill.upgradeCostMultiplier = 2.0f;
        drill.fundsSource = Link::Create<qorvane::core::FundsSourceLink>("Configs/Funds/Coins");
        drill.boostLevels.push_back({50, nullptr});
        run->drill = std::make_unique<Drill>(drill, state->drill, [] { return 0.0f; });
        PrestigeSettings ladder;
        // The first step is the free starting level with multiplier 1; moving to the second costs
        // 100 and gives multiplier 2.
        ladder.levels = {{Free(), 1.0f}, {Coins("100"), 2.0f}};
        run->ladder = std::make_unique<Ladder>(state->prestige, state, ladder);
        auto unlock = std::make_shared<UnlockerConfig>();
        unlock->price = Coins("50");
        unlock->unlockDuration = 600;
        run->unlocker = std::make_unique<Unlocker>(Link::Create<Link>("Zones/B"), unlock, [] { return 0.0f; });
        run->boosters = std::make_unique<BoosterManager>(state->boosters, nullptr, &random);
        run->shared = std::make_unique<SharedSupervisorsManager>(state->shared);
        run->supervisors = std::make_unique<SupervisorsManager>(Link::Create<Link>("Zones/A"), run->shared.get(),
                                                                state->pool, state->mine, &mine, &random);
        // The mine and its manager point at each other: the manager takes the mine's address when
        // it is built, so the way back can be set only afterwards.
        mine.manager = run->supervisors.get();
        game->soft = Source("Configs/Funds/Coins");
        game->boosters = run->boosters.get();
        game->shared = run->shared.get();
    }
    // Safe to call twice, as the missing run ends it early. The save hook is removed while the
    // storage it was registered with is still open, then the borrowed pointers are cleared, and
    // the managers they point to are destroyed last.
    void Stop() {
        if (!run) return;
        storage->RemoveOnBeforeSave(run->saveToken);
        game->boosters = nullptr;
        game->shared = nullptr;
        mine.manager = nullptr;
        run.reset();
    }
    void RestartGame() {
        // Written while the hook is still registered, so the current record reaches the disk.
        // Stopping first would remove the hook and lose this run's progress. The old run must also
        // be gone before OpenStorage replaces the storage.
        storage->WriteSaveToDisk();
        Stop();
        OpenStorage();
        links.clear();
        Start();
    }
};

TEST_F(IdleGameTest, EveryPartSurvivesARestart) {
    SetBalance("Configs/Funds/Coins", "1000");
    ASSERT_TRUE(run->drill->LevelUp(3));                       // 20 + 40 + 80
    ASSERT_EQ(Outcome(run->ladder->UpgradePrestige()), true);  // 100, resets the drill
    // Priced from level 0 again, which shows that the prestige reset reached the controller: 20 +
    // 40, not 160 and more.
    ASSERT_TRUE(run->drill->LevelUp(2));                       // 20 + 40
    ASSERT_EQ(Outcome(run->unlocker->Unlock()), true);         // 50
    // The 0.7 decides the level: it lies between the running totals 0.6 and 0.9, hence the level 3
    // expected after the restart.
    random.values = {0.0f, 0.7f, 0.5f, 0.0f};
    // A pending promise and one settled with no supervisor both end up as null here, so the next
    // check covers the two cases.
    auto bought = Outcome(run->supervisors->BuyNew()).value_or(nullptr);  // 10
    ASSERT_TRUE(bought);
    ASSERT_EQ(Outcome(run->supervisors->ActivateCurrentAbility()), true);
    auto reward = std::dynamic_pointer_cast<qorvane::core::shareddata::boosters::BoosterReward>(
        Link::Create<vantor::core::RewardLink>("Rewards/Speed")->Value());
    // The reward puts two boosters into the inventory, and the activation below takes one of them,
    // so one is left after the restart.
    ASSERT_TRUE(Resolved(reward->AddReward()));
    run->boosters->ActivateBooster(Link::Create<BoosterConfigLink>("Boosters/speed_x2"), 1, nullptr);
    run->shared->Acquire(Boss());
    // 1000 - 140 - 100 - 60 - 50 - 10 = 640. Acquiring Boss takes no coins, although its data
    // carries a price of 50.
    ASSERT_EQ(CoinBalance(), "640");

    RestartGame();
    // Ten seconds pass while the game is closed: the unlock goes from 600 to 590, and both the 30
    // second booster and the ability must still be running.
    now += 10;

    EXPECT_EQ(CoinBalance(), "640");
    // Only the two levels bought after the prestige remain; the first three were reset.
    EXPECT_EQ(run->state->drill->level, 2);
    EXPECT_EQ(run->ladder->GetCurrentPrestige().multiplier, 2.0f);
    EXPECT_EQ(run->unlocker->Status().Value(), UnlockStatus::IsUnlocking);
    EXPECT_EQ(run->unlocker->GetTimeTillUnlock(), 590);
    auto current = run->supervisors->Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetPath(), bought->GetPath());
    EXPECT_EQ(current->Value()->level, 3);
    // The supervisor is level 3 while Rush lists values for level 2 alone, and the ability still
    // has time left after ten seconds.
    EXPECT_TRUE(run->supervisors->IsAbilityActive(AbilityOf("Rush")));
    auto speed = Link::Create<BoosterConfigLink>("Boosters/speed_x2");
    EXPECT_EQ(run->boosters->GetBoosterAmountInInventory(speed), 1);
    EXPECT_EQ(run->boosters->GetTotalMultiplier(Link::Create<BoosterTargetLink>("Boosters/Targets/Speed")), 2);
    EXPECT_TRUE(run->shared->IsPurchased(Boss()));
    // Two supervisors are held by now: the bought one, which is current, and Boss, which was
    // acquired but not assigned.
    EXPECT_EQ(run->supervisors->GetUnassigned().size(), 1u);
}

}  // namespace
