// The prestige ladder and the timed unlocker, paid in coins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/idle/Prestige.h"
#include "economy/idle/Unlocker.h"
#include "tests/economy/idle/IdleFixture.h"

namespace {

using namespace qorvane::idle;
using idletest::BigNumber;
using vantor::core::Promise;

// PrestigeController needs a game state type as a template argument. These tests read nothing from
// it, so it is empty.
struct GameState {};

// Stands in for a game's reset step. It writes to the same journal as the change event, so a test
// can check the order of the two.
class Ladder : public PrestigeController<PrestigeState, GameState> {
public:
    using PrestigeController::PrestigeController;
    // Not owned, and ProcessUpgrade() uses it without a null check, so it must be set before the
    // first upgrade.
    std::vector<std::string>* journal = nullptr;
    // Left null, the reset succeeds at once. A test that sets a promise here decides when the
    // reset ends and whether it fails.
    vantor::core::PromisePtr<> reset;
    // Stays at -1 until a reset has run, which no real level can be mistaken for.
    int32_t LevelDuringReset = -1;

protected:
    vantor::core::IPromisePtr<> ProcessUpgrade() override {
        journal->push_back("reset");
        LevelDuringReset = prestige->level;
        if (reset) return reset;
        return Promise<>::Resolved();
    }
};

struct PrestigeTest : idletest::IdleFixture {
    std::shared_ptr<PrestigeState> state = std::make_shared<PrestigeState>();
    std::vector<std::string> journal;
    std::unique_ptr<Ladder> ladder;

    void SetUp() override {
        AddStandardCurrencies();
        AddPrices();
        Preload();
        PrestigeSettings settings;
        // The entry at index 0 is the rung a new state starts on. Each price is what it costs to
        // reach that rung, so going from 0 to 1 takes 100 coins and from 1 to 2 takes 500.
        settings.levels = {{Free(), 1.0f}, {Coins("100"), 2.0f}, {Coins("500"), 5.0f}};
        ladder = std::make_unique<Ladder>(state, std::make_shared<GameState>(), settings);
        ladder->journal = &journal;
        ladder->OnPrestigeChanged().Subscribe([this] { journal.push_back("changed"); });
    }
};

TEST_F(PrestigeTest, PaidUpgradeClimbsOneRung) {
    SetBalance("Configs/Funds/Coins", "150");
    EXPECT_EQ(ladder->GetCurrentPrestige().multiplier, 1.0f);
    EXPECT_EQ(ladder->GetNextPrestige().index, 1);
    EXPECT_EQ(Outcome(ladder->UpgradePrestige()), true);
    EXPECT_EQ(CoinBalance(), "50");
    // The level is already raised when the reset runs, so reset code sees the new rung and not the
    // one being left. The change event follows only after the reset is done.
    EXPECT_EQ(ladder->LevelDuringReset, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"reset", "changed"}));
    auto current = ladder->GetCurrentPrestige(), next = ladder->GetNextPrestige();
    EXPECT_EQ(current.multiplier, 2.0f);
    EXPECT_EQ(current.price->amount, BigNumber(100));
    EXPECT_EQ(current.index, 1);
    EXPECT_EQ(next.multiplier, 5.0f);
    EXPECT_EQ(next.index, 2);
    // This holds with 50 coins against a next price of 500, so availability does not mean that the
    // player can pay.
    EXPECT_TRUE(ladder->IsAvailable().Value());

    // Not enough for the next rung: nothing changes, no event.
    EXPECT_EQ(Outcome(ladder->UpgradePrestige()), false);
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PrestigeTest, TopRungRefusesWithoutPaying) {
    SetBalance("Configs/Funds/Coins", "100000");
    state->level = 2;
    // On the last rung the next prestige is the current one again, so callers must compare the
    // indexes to see that the ladder has ended.
    EXPECT_EQ(ladder->GetNextPrestige().index, 2);
    EXPECT_EQ(Outcome(ladder->UpgradePrestige()), false);
    EXPECT_EQ(CoinBalance(), "100000");
    EXPECT_TRUE(journal.empty());
}

TEST_F(PrestigeTest, FailedResetRejectsAndKeepsThePaidLevel) {
    SetBalance("Configs/Funds/Coins", "100");
    // A pending promise holds the upgrade between payment and completion. The result may not fail
    // until the reset itself does.
    ladder->reset = Promise<>::Create();
    auto result = ladder->UpgradePrestige();
    std::exception_ptr failure;
    result->Catch([&](const std::exception_ptr& e) { failure = e; });
    EXPECT_FALSE(failure);
    ladder->reset->Reject(std::make_exception_ptr(std::runtime_error("reset failed")));
    EXPECT_TRUE(failure);
    // A failed reset does not roll the level back, and listeners get no change event, so they
    // can't count on that event to learn of the new level.
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"reset"}));
}

TEST_F(PrestigeTest, ShownOnceNotified) {
    EXPECT_FALSE(ladder->ShouldBeShown());
    state->notifiedAboutAvailablePresitge = true;
    EXPECT_TRUE(ladder->ShouldBeShown());
}

struct UnlockerTest : idletest::IdleFixture {
    std::shared_ptr<UnlockerConfig> config = std::make_shared<UnlockerConfig>();
    // Each Unlocker made here is for this same link, so a later one picks up the state that an
    // earlier one saved.
    LinkPtr thing = vantor::core::Link::Create<vantor::core::Link>("Zones/Mine");

    void SetUp() override {
        AddStandardCurrencies("1000");
        AddPrices();
        Preload();
        config->price = Coins("100");
        config->skipUnlockPrice = Coins("400");
        config->unlockTimeReduction.seconds = 600;
        config->unlockTimeReduction.price = Coins("100");
        config->unlockDuration = 3600;
        config->defaultStatus = UnlockStatus::Locked;
    }
    std::unique_ptr<Unlocker> Make() {
        return std::make_unique<Unlocker>(thing, config, [] { return 0.0f; });
    }
    // Pays the 100 coins and then moves the clock to where the given number of seconds remains.
    // For 900 left that is 2700 seconds after the start. The 3600 must match unlockDuration in
    // SetUp().
    std::unique_ptr<Unlocker> Unlocking(int64_t left) {
        auto unlocker = Make();
        EXPECT_EQ(Outcome(unlocker->Unlock()), true);
        Tick(now + 3600 - left);
        return unlocker;
    }
};

TEST_F(UnlockerTest, UnlockWaitAndComplete) {
    auto unlocker = Make();
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::Locked);
    EXPECT_EQ(unlocker->CurrentState()->unlockTimestamp, 0);
    EXPECT_EQ(Outcome(unlocker->Unlock()), true);
    EXPECT_EQ(CoinBalance(), "900");
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::IsUnlocking);
    EXPECT_EQ(unlocker->GetTimeTillUnlock(), 3600);
    EXPECT_EQ(Outcome(unlocker->Unlock()), false);  // only from Locked
    Tick(now + 3599);
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::IsUnlocking);
    // Tick() also moves now, so this is second 3600 after the start. The wait is over exactly at
    // that second, not one later.
    Tick(now + 1);
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::JustUnlocked);
    EXPECT_EQ(Outcome(unlocker->Unlock()), false);
    // The end of the wait only leads to JustUnlocked. The final status needs this explicit call,
    // which costs nothing more.
    unlocker->CompleteUnlock();
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::Unlocked);
    EXPECT_EQ(unlocker->CurrentState()->unlockStatus, UnlockStatus::Unlocked);
    EXPECT_EQ(CoinBalance(), "900");
}

TEST_F(UnlockerTest, WaitThatEndedWhileClosedIsOverOnLoad) {
    {
        auto unlocker = Make();
        ASSERT_EQ(Outcome(unlocker->Unlock()), true);
        // The state must be on disk before the storage is reopened, or the new unlocker would find
        // nothing and start out Locked. The inner scope ends the first unlocker before that
        // happens.
        storage->WriteSaveToDisk();
    }
    OpenStorage();
    // The clock jumps past the 3600 seconds without a Tick(), so the new unlocker has to work out
    // from the saved end time that the wait is over.
    now += 4000;
    auto unlocker = Make();
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::JustUnlocked);
}

TEST_F(UnlockerTest, ReductionCostsOnlyTheShareItUses) {
    struct Case {
        int64_t left;
        const char* balanceAfter;
        int64_t leftAfter;
        UnlockStatus status;
    };
    for (const Case& c :
         {Case{300, "850", 0, UnlockStatus::JustUnlocked}, Case{1200, "800", 600, UnlockStatus::IsUnlocking}}) {
        SetBalance("Configs/Funds/Coins", "1000");
        now = 1'000'000;
        auto unlocker = Unlocking(c.left);
        EXPECT_EQ(Outcome(unlocker->ReduceUnlockWaitTime()), true) << c.left;
        EXPECT_EQ(CoinBalance(), c.balanceAfter) << c.left;
        EXPECT_EQ(unlocker->GetTimeTillUnlock(), c.leftAfter) << c.left;
        EXPECT_EQ(unlocker->Status().Value(), c.status) << c.left;
        // Without this the second case would load the first one's state, and Unlock() would refuse
        // because it is no longer Locked.
        storage->DeleteAll();
    }
}

TEST_F(UnlockerTest, SkipPaysForTheWaitLeft) {
    auto unlocker = Unlocking(900);
    // The discount is the share of the wait already served: 2700 of 3600 seconds is 0.75.
    EXPECT_FLOAT_EQ(unlocker->GetSkipUnlockDiscount(), 0.75f);
    EXPECT_EQ(Outcome(unlocker->SkipUnlockWaitTime()), true);
    EXPECT_EQ(CoinBalance(), "800");  // 100 to start, a quarter of 400 to skip
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::JustUnlocked);
    EXPECT_EQ(unlocker->GetTimeTillUnlock(), 0);
}

TEST_F(UnlockerTest, RefusedPaymentsChangeNothing) {
    auto unlocker = Unlocking(1200);
    // Ten coins cover neither offer: the skip costs a third of 400 with 1200 of 3600 seconds left,
    // and the reduction its full 100.
    SetBalance("Configs/Funds/Coins", "10");
    const int64_t end = unlocker->CurrentState()->unlockTimestamp;
    EXPECT_EQ(Outcome(unlocker->SkipUnlockWaitTime()), false);
    EXPECT_EQ(Outcome(unlocker->ReduceUnlockWaitTime()), false);
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::IsUnlocking);
    EXPECT_EQ(unlocker->CurrentState()->unlockTimestamp, end);
    EXPECT_EQ(CoinBalance(), "10");
}

TEST_F(UnlockerTest, NoWaitUnlocksAtOnceAndTheSkipIsFree) {
    // Set before Make(), so the unlocker never sees a real duration. Unlock() then passes straight
    // to JustUnlocked without a Tick().
    config->unlockDuration = 0;
    auto unlocker = Make();
    EXPECT_EQ(unlocker->GetSkipUnlockDiscount(), 1.0f);  // nothing to wait for, not NaN
    EXPECT_EQ(Outcome(unlocker->Unlock()), true);
    EXPECT_EQ(unlocker->Status().Value(), UnlockStatus::JustUnlocked);
}

}  // namespace
