/*
 * Checks how a FundsCollector keeps collected funds apart from the Coins balance until they are
 * multiplied, added or taken, and how its saved counter and value are read back. The fixture
 * installs lookups for the storage and the ads, then Make() builds a collector on top of them. A
 * round goes StartCollecting(), Collect(), then one of the ways to empty the value; a start is
 * needed before another round can be credited. Writing the save, calling OpenStorage() and then
 * Make() again stands for a restart of the game.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/FundsCollector.h"
#include "game/shell/ShellLookups.h"
#include "game/shell/ShellTypes.h"
#include "kernel/modules/Module.h"
#include "platform/json/Json.h"
#include "kernel/promises/Promise.h"
#include "services/ads/IAdsWrapper.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tests/game/shell/InstantAds.h"
#include "tests/game/GameLayers.h"

namespace {

using qorvane::fundscollector::FundsCollector;
using qorvane::fundscollector::FundsCollectorConfig;
using qorvane::fundscollector::FundsCollectorState;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::Promise;
using vantor::core::PromiseState;

using Ads = shelltest::InstantAds;

struct Collector : economytest::EconomyFixture {
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<FundsCollector> collector;
    std::shared_ptr<FundsCollectorConfig> config = std::make_shared<FundsCollectorConfig>();
    // Filled by the subscription in Make() and not cleared between collectors, so a test that
    // calls Make() more than once sees the values of its collectors in one list.
    std::vector<std::string> seen;

    Collector() {
        gametest::RegisterEveryLayer(economytest::Registry());
        // The hooks read the fixture's members when called, not now, so a storage replaced by
        // OpenStorage() is the one the next collector gets.
        qorvane::hypercasual::ShellLookups::Hooks hooks;
        hooks.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        hooks.ads = [this]() -> std::shared_ptr<qorvane::core::IAdsWrapper> { return ads; };
        qorvane::hypercasual::ShellLookups::Install(std::move(hooks));
        AddCurrency("Coins", "0");
        Preload();
        config->funds = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Coins");
    }
    // The installed hooks hold a pointer to this fixture and must be gone before it is destroyed.
    ~Collector() override { qorvane::hypercasual::ShellLookups::Reset(); }

    // Calling this again replaces the collector while the config and the storage stay. The config
    // has to be set before Init(). A failed assertion returns from Make() only: the subscription
    // is then skipped and the test body still goes on.
    void Make() {
        collector = std::make_shared<FundsCollector>();
        collector->config = config;
        ASSERT_EQ(collector->Init()->CurrentState(), PromiseState::Resolved);
        collector->CollectedFunds().AddOnValueChanged([this](BigNumber v) { seen.push_back(v.ToDecimalString()); });
    }
    std::string Collected() { return collector->CollectedFunds().Value().ToDecimalString(); }
    std::string Coins() { return Balance(Source("Coins")); }
    // The callback writes to a local variable, so the promise has to settle before this returns.
    // Anything but an answer of true, including no answer, reads as false.
    bool Multiply() {
        bool answer = false;
        collector->MultiplyCollectedFunds({})->Done([&](bool r) { answer = r; });
        return answer;
    }
};

TEST_F(Collector, CollectsApartFromTheBalanceAndRejectsNegativeAmounts) {
    Make();
    collector->StartCollecting();
    // The refused -5 leaves the value at 0, so the following 7 gives 7 and not 2.
    collector->Collect(BigNumber(-5));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Cannot collect negative amount"));
    EXPECT_EQ(Collected(), "0");
    collector->Collect(BigNumber(7));
    EXPECT_EQ(Collected(), "7");
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "0", "7"}));  // every set notifies
    EXPECT_EQ(Coins(), "0");
}

TEST_F(Collector, RewardedMultiplyCreditsOnceAndTheFinishThenCreditsNothing) {
    Make();
    int multipliedEvents = 0;
    collector->OnFundsMultiplied().Subscribe([&] { ++multipliedEvents; });
    collector->StartCollecting();
    collector->Collect(BigNumber(7));
    EXPECT_TRUE(Multiply());
    EXPECT_EQ(ads->asked, (std::vector<std::string>{"multiply_funds"}));
    // The 7 collected is credited doubled, straight to the balance, and the collected value drops
    // to 0. That is why the later AddCollectedFunds() leaves the balance at 14 instead of making
    // it 21.
    EXPECT_EQ(Coins(), "14");
    EXPECT_EQ(Collected(), "0");
    EXPECT_EQ(multipliedEvents, 1);
    EXPECT_FALSE(collector->CanMultiply());
    EXPECT_FALSE(Multiply());
    collector->AddCollectedFunds();
    EXPECT_EQ(Coins(), "14");
}

TEST_F(Collector, RefusedAdKeepsTheValueForTheFinishWhichCreditsOncePerStart) {
    Make();
    ads->watch = false;
    collector->StartCollecting();
    collector->Collect(BigNumber(8));
    EXPECT_FALSE(Multiply());
    EXPECT_EQ(Collected(), "8");
    collector->AddCollectedFunds();
    // Collecting after the finish without a new StartCollecting() earns nothing: the second
    // AddCollectedFunds() leaves Coins at 8, not 11.
    collector->Collect(BigNumber(3));
    collector->AddCollectedFunds();
    EXPECT_EQ(Coins(), "8");
}

TEST_F(Collector, TakenFundsAreNotCreditedAgain) {
    Make();
    collector->StartCollecting();
    collector->Collect(BigNumber(8));
    // Taking hands the amount to the caller and zeroes the collected value in one step, so neither
    // the finish nor a multiply has anything left to credit.
    EXPECT_EQ(collector->TakeCollectedFunds().ToDecimalString(), "8");
    EXPECT_EQ(Collected(), "0");
    collector->AddCollectedFunds();
    EXPECT_FALSE(Multiply());
    EXPECT_EQ(Coins(), "0");
}

TEST_F(Collector, MultiplyOfferFollowsTheCountOfStarts) {
    struct Case {
        int every;
        std::vector<bool> offeredAfterStart;  // after start 1, 2, 3, 4
    };
    // The offer comes on starts whose count divides by the setting: with 3, starts 1 and 2 have
    // none, start 3 has it, start 4 has none. Zero and negative settings act like 1, an offer on
    // every start, so they must not reach a division.
    const std::vector<Case> cases = {
        {1, {true, true, true, true}},
        {0, {true, true, true, true}},
        {-3, {true, true, true, true}},
        {2, {false, true, false, true}},
        {3, {false, false, true, false}},
    };
    for (const auto& c : cases) {
        config->showMultiplyButtonEveryLevel = c.every;
        Make();
        // The cases share one storage, so the count could carry over from the case before; each
        // sequence has to begin at zero.
        collector->State()->counter = 0;
        for (size_t i = 0; i < c.offeredAfterStart.size(); ++i) {
            collector->StartCollecting();
            EXPECT_EQ(collector->CanMultiply(), c.offeredAfterStart[i]) << "every " << c.every << " start " << i + 1;
        }
    }
}

TEST_F(Collector, CounterAndUncommittedValueSurviveARestart) {
    Make();
    collector->StartCollecting();
    collector->StartCollecting();
    collector->Collect(BigNumber(8));
    storage->WriteSaveToDisk();

    OpenStorage();
    auto saved = storage->Load<FundsCollectorState>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->counter, 2);
    EXPECT_EQ(saved->uncommitted.ToDecimalString(), "8");

    Make();
    EXPECT_EQ(collector->State()->counter, 2);
    EXPECT_EQ(Collected(), "8");
    // The restored 8 can be credited without a new StartCollecting(), so funds left over from
    // before the restart are not lost.
    collector->AddCollectedFunds();
    EXPECT_EQ(Coins(), "8");
}

TEST_F(Collector, UnsoundSavedNumbersAreLoggedAndTheCounterSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int counter;
        const char* uncommitted;
        int soundCounter;
        const char* soundCollected;
        std::vector<std::string> warnings;
    };
    // The two fields are repaired separately: a value of -10 becomes 0 while its counter of 3 is
    // kept. The largest int is in range and gives no warning. That case has to stay last, because
    // the check after the loop goes on with its collector.
    const std::vector<Case> cases = {
        {-5, "0", 0, "0", {"counter = -5, which is out of range; play goes on from 0"}},
        {3, "-10", 3, "0", {"uncommitted = -10, which is out of range; play goes on from 0"}},
        {std::numeric_limits<int>::min(), "-99999999999999999999", 0, "0",
         {"counter = -2147483648, which is out of range; play goes on from 0",
          "uncommitted = -99999999999999999999, which is out of range; play goes on from 0"}},
        {kMax, "12", kMax, "12", {}},
    };
    for (const Case& c : cases) {
        OpenStorage();
        auto bad = std::make_shared<FundsCollectorState>();
        bad->counter = c.counter;
        bad->uncommitted = BigNumber(c.uncommitted);
        storage->Save<FundsCollectorState>(bad);
        storage->WriteSaveToDisk();
        // Opened a second time so that the collector reads the record back from the written save.
        // The log is cleared next, so the count of warnings covers Make() alone.
        OpenStorage();
        log->Clear();

        Make();
        EXPECT_EQ(collector->State()->counter, c.soundCounter) << c.counter;
        EXPECT_EQ(Collected(), c.soundCollected) << c.counter;
        EXPECT_EQ(log->Count(platform::LogLevel::Warning), c.warnings.size()) << c.counter;
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                                      "The saved Qorvane.FundsCollector.FundsCollector+State has " + w))
                << w;
    }
    // The count of starts stops at the largest int instead of turning negative.
    collector->StartCollecting();
    EXPECT_EQ(collector->State()->counter, kMax);
}

TEST_F(Collector, OldRecordsWithoutTheUncommittedFieldReadZero) {
    auto old = std::make_shared<FundsCollectorState>();
    old->counter = 4;
    auto raw = platform::json::Json::ToDom(*old);
    // Removing the key from a current record gives the shape of an older save. The read must still
    // succeed, and the absent field keeps its default of 0.
    raw.erase("uncommitted");
    FundsCollectorState read;
    ASSERT_TRUE(platform::json::FromPlainJson(raw, read));
    EXPECT_EQ(read.counter, 4);
    EXPECT_EQ(read.uncommitted.ToDecimalString(), "0");
}

}  // namespace
