// Upgrade costs on big numbers, level bookkeeping, stat tables and the single-precision golden
// values the prices depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "assets/values/BigNumberExtensions.h"
#include "economy/idle/IdleMath.h"
#include "economy/idle/Stats.h"
#include "economy/idle/UpgradeController.h"
#include "tests/economy/idle/IdleFixture.h"

namespace {

using namespace qorvane::idle;
using idletest::BigNumber;
using vantor::core::BigNumberExtensions;

// The smallest upgradable state: a bare level. DeepCopy copy-constructs a new object, so raising
// the level of a preview copy leaves the original alone.
class LevelState : public IUpgradableState, public vantor::core::IDeepCopy<LevelState> {
public:
    int64_t level = 0;
    int64_t Level() const override { return level; }
    std::shared_ptr<LevelState> DeepCopy() const override { return std::make_shared<LevelState>(*this); }
};

// Makes the base controller testable. The using-declaration for GetUpgradedValues is needed
// because the three-argument override below would otherwise hide the base overload that takes just
// a count.
class LevelController : public UpgradeController<UpgradeSettings, LevelState> {
public:
    using UpgradeController::UpgradeController;
    using UpgradeController::GetUpgradedValues;
    // Counts passed to OnLevelUp for real upgrades, in call order. Previews are left out, and a
    // zero count is recorded too.
    std::vector<int64_t> applied;

protected:
    // Runs for the real state and for preview copies alike. The level must rise in both cases, or
    // the preview would show no difference; isCopy just keeps previews out of the record.
    void OnLevelUp(LevelState& upgradable, int64_t count, bool isCopy) override {
        upgradable.level += count;
        if (!isCopy) applied.push_back(count);
    }
    // Reports the two levels as one delta, so a preview of two levels from level 1 compares 3 with
    // 1 and its Delta is 2.
    std::vector<vantor::core::ValueDelta> GetUpgradedValues(const LevelState& base, const LevelState& copy,
                                                            int64_t) override {
        vantor::core::ValueDelta delta;
        delta.baseValue = BigNumber(base.level);
        delta.upgradeValue = BigNumber(copy.level);
        return {delta};
    }
};

struct UpgradeTest : idletest::IdleFixture {
    // Shared with the controllers that Make builds, so a test can set the level directly and the
    // next price or limit query follows it.
    std::shared_ptr<LevelState> state = std::make_shared<LevelState>();
    float discount = 0;

    void SetUp() override {
        AddStandardCurrencies();
        Preload();
    }

    // Builds a controller on the shared state and resets that state to the given level. A second
    // call therefore also moves the level seen by a controller made earlier in the same test. The
    // base cost is not set here; the expected prices correspond to a base of 10.
    std::unique_ptr<LevelController> Make(float m, std::vector<int64_t> boosts, int64_t level = 0) {
        UpgradeSettings settings;
        settings.upgrableName = "drill";
        settings.upgradeCostMultiplier = m;
        settings.fundsSource = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Configs/Funds/Coins");
        // The number of levels one ad grants, seen when LevelUpForAd takes level 0 to 3.
        settings.adUpgradesAmount = 3;
        for (int64_t b : boosts) {
            UpgradeSettings::LevelBoost boost;
            boost.level = b;
            // The path carries the boost level, so a test can tell which boost was picked from the
            // path alone.
            boost.reward = vantor::core::Link::Create<vantor::core::RewardLink>("Rewards/R" + std::to_string(b));
            settings.boostLevels.push_back(boost);
        }
        state->level = level;
        // The discount is read through the fixture at call time, which lets a test change it after
        // the controller exists.
        return std::make_unique<LevelController>(settings, state, [this] { return discount; });
    }
};

TEST(IdleGoldenValues, SinglePrecisionArithmetic) {
    struct PowCase {
        float m;
        int64_t n;
        int expected;
    };
    // Exactly computed, 1.15^60 is about 4384, yet 4390 is expected: the rounding of single
    // precision is part of the result, so a more accurate power function would fail here.
    for (const PowCase& c :
         {PowCase{2.0f, 10, 1024}, PowCase{1.15f, 50, 1083}, PowCase{1.15f, 51, 1246}, PowCase{1.15f, 60, 4390}})
        EXPECT_EQ(BigNumberExtensions::BigNumberPow(c.m, c.n), c.expected) << c.m << "^" << c.n;

    // Fractions do not go one way: 12345 x 1.15 = 14196.75 is cut to 14196, while 50 x 0.33 = 16.5
    // below becomes 17.
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(12345, 1.15f), 14196);
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(10000, 1.15f), 11500);
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(10, 1.1f), 11);
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(50, 0.33f), 17);  // 50 - 17 = 33 at a discount of 0.33
    EXPECT_EQ(20000 - BigNumberExtensions::MultiplyByFloat(20000, 0.333f), 13340);

    // Pins both sides of a change in the calculation. At exponent 50 the cost is 10 times the
    // whole power 1083 from the table above, giving 10830. At 49 it is 9424, which is no multiple
    // of 10 and so cannot be the base times a whole-number power.
    EXPECT_EQ(detail::LevelCost(BigNumber(10), 1.15f, 49), BigNumber(9424));
    EXPECT_EQ(detail::LevelCost(BigNumber(10), 1.15f, 50), BigNumber(10830));
}

TEST(IdleGoldenValues, NonFiniteFactorsAndConversionsSaturate) {
    // Declared before the calls so that their error entries are captured for the count at the end.
    platform::ScopedLogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // An infinite factor of either sign gives 0 and not a huge amount, so a broken multiplier
    // cannot create money.
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(20, inf), 0);
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(-5000000, -inf), 0);
    EXPECT_EQ(CheckedFloatToInt32(nan, "test"), 0);
    EXPECT_EQ(CheckedFloatToInt32(1e20f, "test"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CheckedToInt32(BigNumber("-99999999999999"), "test"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CheckedToInt32(BigNumber(77), "test"), 77);
    // Half the maximum times 3 would overflow int64_t, which is undefined behaviour for a plain
    // signed product. The result stops at the limit on the side of the sign.
    EXPECT_EQ(SaturatingMul(std::numeric_limits<int64_t>::max() / 2, 3), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SaturatingMul(std::numeric_limits<int64_t>::min() / 2, 3), std::numeric_limits<int64_t>::min());
    // Five calls above pass an infinite, NaN or out-of-range value to the scaling and conversion
    // helpers. The lower bound leaves room for extra entries.
    EXPECT_GE(log->Count(platform::LogLevel::Error), 5);
}

TEST_F(UpgradeTest, CostCurveOnBigNumbers) {
    auto controller = Make(2.0f, {100});
    // From level L the next level costs 10 x 2^(L+1), and a count sums the steps: 20, then 20 + 40
    // = 60, then 20 + 40 + 80 = 140.
    EXPECT_EQ(controller->GetUpgradePrice(1), BigNumber(20));
    EXPECT_EQ(controller->GetUpgradePrice(2), BigNumber(60));
    EXPECT_EQ(controller->GetUpgradePrice(3), BigNumber(140));
    discount = 0.25f;
    // The discount applies to the sum: 140 - 35 = 105.
    EXPECT_EQ(controller->GetUpgradePrice(3), BigNumber(105));
    discount = 0;
    state->level = 9;
    EXPECT_EQ(controller->GetUpgradePrice(1), BigNumber(10240));
    EXPECT_EQ(controller->GetUpgradePrice(0), BigNumber(0));

    auto curve = Make(1.15f, {100}, 48);
    // Level 48 uses exponent 49 and level 49 uses exponent 50, so these two prices match the
    // LevelCost golden values.
    EXPECT_EQ(curve->GetUpgradePrice(1), BigNumber(9424));
    state->level = 49;
    EXPECT_EQ(curve->GetUpgradePrice(1), BigNumber(10830));
}

TEST_F(UpgradeTest, MaximumLevelAndCountLimit) {
    auto controller = Make(2.0f, {10, 25, 50}, 47);
    // Far more than any price in this test, so the level limit and not the money decides the
    // results.
    SetBalance("Configs/Funds/Coins", "100000000000000000000");
    // Levels count from 0, so the highest boost of 50 is reached at level 49. From 47 that leaves
    // 2 levels, and a request for 5 is cut to 2.
    EXPECT_EQ(controller->GetMaxLevel(), 49);
    EXPECT_EQ(controller->AdjustCountToLimit(5), 2);
    EXPECT_EQ(controller->AdjustCountToLimit(-3), 0);
    state->level = 49;
    EXPECT_FALSE(controller->CanAffordLevelUp(1));
    EXPECT_TRUE(controller->IsMaxLevel());
    // With no boosts, or a highest boost of 0, the maximum is 1 and does not drop to 0 or below.
    EXPECT_EQ(Make(2.0f, {})->GetMaxLevel(), 1);
    EXPECT_EQ(Make(2.0f, {0})->GetMaxLevel(), 1);
}

TEST_F(UpgradeTest, BoostLevelsRewardsAndProgress) {
    auto controller = Make(2.0f, {10, 25}, 8);
    EXPECT_EQ(controller->GetNextBoostLevel(), 10);
    EXPECT_EQ(controller->GetPreviousBoostLevel(), 0);
    EXPECT_EQ(controller->GetBoostReward()->GetPath(), "Rewards/R10");
    // Progress is 1 - (next - level) / (next - previous), here 1 - 2/10 = 0.8.
    EXPECT_FLOAT_EQ(controller->GetBoostProgress(0), 0.8f);
    state->level = 9;
    // Level 9 already counts as having reached boost 10, so the window moves on to 10..25.
    // Progress still uses the raw level: (25 - 9) / (25 - 10) = 16/15, which puts the value just
    // below zero.
    EXPECT_EQ(controller->GetNextBoostLevel(), 25);
    EXPECT_EQ(controller->GetPreviousBoostLevel(), 10);
    EXPECT_EQ(controller->GetBoostReward()->GetPath(), "Rewards/R25");
    EXPECT_EQ(controller->GetBoostProgress(0), 1.0f - 16.0f / 15.0f);
    // No boosts: next and previous are both 0; no NaN.
    EXPECT_EQ(Make(2.0f, {})->GetBoostProgress(0), 0.0f);
}

TEST_F(UpgradeTest, LevelUpPaysAppliesAndRaises) {
    auto controller = Make(2.0f, {100});
    int raised = 0;
    controller->OnLeveledUp().Subscribe([&] { ++raised; });
    EXPECT_FALSE(controller->UpgradeAvailable().Value());  // not evaluated at construction
    SetBalance("Configs/Funds/Coins", "25");
    EXPECT_TRUE(controller->UpgradeAvailable().Value());  // the balance change re-evaluated it

    EXPECT_TRUE(controller->LevelUp(1));
    // The first level costs 20, leaving 5 of the 25 coins.
    EXPECT_EQ(CoinBalance(), "5");
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(controller->UpgradeAvailable().Value());  // the next level costs 40

    // A refused upgrade changes nothing: no coins taken, no level gained and no event raised.
    EXPECT_FALSE(controller->LevelUp(1));
    EXPECT_EQ(CoinBalance(), "5");
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(raised, 1);

    // The preview works on a copy.
    auto copy = controller->GetUpgradedCopy(3);
    EXPECT_EQ(copy->Level(), 4);
    auto values = controller->GetUpgradedValues(2);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].Delta(), BigNumber(2));
    EXPECT_EQ(state->level, 1);
}

TEST_F(UpgradeTest, AffordableLevelsCountOnlyWhileTheBalanceStaysAboveZero) {
    auto controller = Make(2.0f, {100});
    // Prices run 20, 40, 80, 160, 320, 640. With 100 the balance goes to 80, then 40, and the
    // third level is too dear, so 2. With 60 the second level would leave exactly 0, which does
    // not count, so 1. With 10 not even the first level is covered, but the result is still 1.
    // With 1000 five levels cost 620, and the sixth does not fit the remaining 380.
    for (auto [balance, expected] : {std::pair{"100", 2}, {"60", 1}, {"10", 1}, {"1000", 5}}) {
        SetBalance("Configs/Funds/Coins", balance);
        EXPECT_EQ(controller->GetMaxPossibleUpgradeLevels(), expected) << balance;
    }
}

TEST_F(UpgradeTest, LevelsAboveTheMaximumApplyNothing) {
    auto controller = Make(2.0f, {50}, 60);
    int raised = 0;
    controller->OnLeveledUp().Subscribe([&] { ++raised; });
    // The maximum is 49 and the level is 60, so both calls are cut to a count of 0. They still
    // succeed, run OnLevelUp and raise the event; a caller cannot read a gained level from the
    // return value.
    EXPECT_TRUE(controller->LevelUpForAd());
    EXPECT_TRUE(controller->LevelUp(4));
    EXPECT_EQ(state->level, 60);
    EXPECT_EQ(controller->applied, (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(CoinBalance(), "0");

    state->level = 0;
    EXPECT_TRUE(controller->LevelUpForAd());
    EXPECT_EQ(state->level, 3);
}

TEST(IdleStats, FirstMatchElseLastElseZero) {
    IntStat exact;
    EXPECT_EQ(exact.GetValue(3), 0);
    // IntStat entries list the key first and the value second, whereas the ranged and float
    // entries below start with the value.
    exact.stats = {{1, 5}, {2, 8}};
    EXPECT_EQ(exact.GetValue(1), 5);
    EXPECT_EQ(exact.GetValue(2), 8);
    EXPECT_EQ(exact.GetValue(7), 8);

    IntStatRanged ranged;
    // The upper bound is exclusive: 9 falls in 0..10, but 10 belongs to the second range. 25 lies
    // outside both and takes the last entry.
    ranged.stats = {{5, 0, 10}, {9, 10, 20}};
    EXPECT_EQ(ranged.GetValue(9), 5);
    EXPECT_EQ(ranged.GetValue(10), 9);
    EXPECT_EQ(ranged.GetValue(25), 9);

    BigNumberStatRange big;
    EXPECT_EQ(big.GetValue(1), BigNumber(0));
    FloatStat floats;
    floats.stats = {{1.5f, 2}};
    EXPECT_EQ(floats.GetValue(2), 1.5f);
}

}  // namespace
