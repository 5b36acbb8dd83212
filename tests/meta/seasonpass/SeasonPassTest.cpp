// The season pass over the real shop, save storage and reward assets: points across milestones,
// claims and their refusals, a reward that cannot be loaded, the premium pass, the time limit and
// what survives a restart.
#include <gtest/gtest.h>

#include "meta/seasonpass/SeasonPassManager.h"
#include "meta/seasonpass/SeasonPassTypes.h"
#include "tests/economy/shop/ShopTestSupport.h"

namespace {

using qorvane::seasonpass::ISeasonPass;
using qorvane::seasonpass::SeasonLink;
using qorvane::seasonpass::SeasonPassConfig;
using qorvane::seasonpass::SeasonPassManager;
using qorvane::seasonpass::SeasonPassState;
using qorvane::seasonpass::TimeLimitExtensions;
using vantor::core::PromiseState;
using Points = ISeasonPass::Points;

class HeldConfig : public vantor::core::ModuleConfigLink {
public:
    explicit HeldConfig(std::shared_ptr<vantor::core::ModuleConfig> config) : config_(std::move(config)) {}
    bool IsEmpty() const override { return !config_; }
    std::shared_ptr<vantor::core::ModuleConfig> Value() const override { return config_; }
    std::string GetPath() const override { return "Configs/SeasonPassConfig"; }
    vantor::core::IPromisePtr<std::shared_ptr<vantor::core::ModuleConfig>> Load() override {
        return vantor::core::Promise<std::shared_ptr<vantor::core::ModuleConfig>>::Resolved(config_);
    }
    std::shared_ptr<vantor::core::ModuleConfigLink> CopyLink() const override {
        return std::make_shared<HeldConfig>(config_);
    }

private:
    std::shared_ptr<vantor::core::ModuleConfig> config_;
};

constexpr int64_t kStart = 2'000'000;
constexpr int64_t kEnd = 3'000'000;

struct SeasonPassTest : shoptest::ShopTestBase {
    std::shared_ptr<SeasonPassManager> pass;
    std::string seasonPath = "Configs/Seasons/Summer";

    void SetUp() override {
        qorvane::seasonpass::RegisterSeasonPassTypes(economytest::Registry());
        AddCatalog();
        AddData("Configs/Seasons/Summer", R"({"nameKey": "#summer", "startTime": 2000000, "endTime": 3000000,
            "premiumPassOffer": {"Path": "Configs/Shop/KeyForCoins"},
            "milestones": [
              {"targetPoints": 10, "freeRewards": [{"Path": "Configs/Rewards/Coins10"}],
                                   "premiumRewards": [{"Path": "Configs/Rewards/Coins500"}]},
              {"targetPoints": 20, "freeRewards": [{"Path": "Configs/Rewards/Coins10"},
                                                   {"Path": "Configs/Rewards/Gone"}]},
              {"targetPoints": 30, "freeRewards": []}]})",
                "Qorvane.SeasonPass.Season");
        Preload();
        StartShop();
        now = kStart + 100;
    }
    ~SeasonPassTest() override {
        if (pass) pass->Unload();
    }

    void StartPass(const std::string& season) {
        auto config = std::make_shared<SeasonPassConfig>();
        config->currentSeason = LinkOf<SeasonLink>(season);
        pass = std::make_shared<SeasonPassManager>(std::make_shared<HeldConfig>(config));
        pass->storageOverride = storage.get();
        pass->now = [this] { return now; };
        app.ready = {shop};
        pass->SetUp(&app);
        ASSERT_EQ(pass->Init()->CurrentState(), PromiseState::Resolved);
    }
    void StartPass() { StartPass(seasonPath); }
    // The save is written and read again by a new storage, shop and pass.
    void Restart() {
        storage->WriteSaveToDisk();
        pass->Unload();
        pass.reset();
        shop->Unload();
        shop.reset();
        app.ready.clear();
        OpenStorage();
        StartShop();
        StartPass();
    }

    // How a claim settled after a few frames: "resolved", the rejection's message, or "pending".
    std::string ClaimError(int index, bool premium) {
        auto outcome = std::make_shared<std::string>("pending");
        pass->ClaimMilestoneRewards(index, premium)
            ->Done([outcome](const ISeasonPass::RewardLinks&) { *outcome = "resolved"; })
            .Catch([outcome](const std::exception_ptr& e) { *outcome = platform::MessageOf(e); });
        for (int i = 0; i < 5 && *outcome == "pending"; ++i) Frame();
        return *outcome;
    }
    std::string Coins() { return Balance(Source("Configs/Funds/Coins")); }
};

TEST_F(SeasonPassTest, AFreshPassStartsAtMilestoneOneWithMilestoneZeroClaimable) {
    StartPass();
    EXPECT_TRUE(pass->IsAvailable().Value());
    EXPECT_EQ(pass->MilestonesCount(), 3);
    EXPECT_EQ(pass->CurrentMilestone().Value(), 1);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{0, 20}));
    EXPECT_TRUE(pass->IsMilestoneRewardAvailable(0, false));
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(0, true));   // no pass bought
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(1, false));  // not reached
    auto milestones = pass->GetMilestones();
    ASSERT_EQ(milestones.size(), 3u);
    EXPECT_EQ(milestones[0].second, 1.0f);
    EXPECT_EQ(milestones[1].second, 0.0f);
    EXPECT_EQ(milestones[2].first->Index, 2);
    EXPECT_EQ(pass->GetMilestone(7).first, nullptr);
}

TEST_F(SeasonPassTest, PointsPassMilestonesAndStopAtTheLastTarget) {
    StartPass();
    pass->AddPoints(5);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{5, 20}));
    EXPECT_FLOAT_EQ(pass->CurrentPointsProgress(), 0.25f);
    pass->AddPoints(40);
    EXPECT_EQ(pass->CurrentMilestone().Value(), 2);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{25, 30}));
    EXPECT_FLOAT_EQ(pass->GetMilestone(2).second, 25.0f / 30.0f);
    EXPECT_TRUE(pass->IsMilestoneRewardAvailable(1, false));
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(2, false));
    pass->AddPoints(100);
    EXPECT_EQ(pass->CurrentMilestone().Value(), 3);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{30, 30}));
    pass->AddPoints(1);
    EXPECT_EQ(pass->CurrentMilestone().Value(), 3);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{30, 30}));
    // Milestone 2 has no free rewards: reached but nothing to claim.
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(2, false));

    Restart();
    EXPECT_EQ(pass->CurrentMilestone().Value(), 3);
    EXPECT_EQ(pass->PointsProgress().Value(), (Points{30, 30}));
}

TEST_F(SeasonPassTest, AClaimGrantsOnceAndRefusesRepeatsAndUnknownMilestones) {
    StartPass();
    auto claimed = std::make_shared<std::vector<std::string>>();
    pass->ClaimMilestoneRewards(0, false)->Done([claimed](const ISeasonPass::RewardLinks& given) {
        for (auto& link : given) claimed->push_back(link->GetPath());
    });
    EXPECT_EQ(*claimed, (std::vector<std::string>{"Configs/Rewards/Coins10"}));
    EXPECT_EQ(Coins(), "10");
    EXPECT_TRUE(pass->IsMilestoneRewardClaimed(0, false));
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(0, false));
    EXPECT_EQ(ClaimError(0, false), "Reward already claimed");
    EXPECT_EQ(ClaimError(7, false), "Cannot find milestone with index 7");
    EXPECT_EQ(ClaimError(-1, true), "Cannot find milestone with index -1");
    EXPECT_EQ(Coins(), "10");
    // The claim itself does not ask for the pass (callers ask IsMilestoneRewardAvailable).
    EXPECT_EQ(ClaimError(0, true), "resolved");
    EXPECT_EQ(Coins(), "510");
    // The claimed lists are in the storage at once, before any write collects them.
    auto stored = storage->Load<SeasonPassState>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->claimedMilestones, (std::vector<int32_t>{0}));
    EXPECT_EQ(stored->claimedPremiumMilestones, (std::vector<int32_t>{0}));
}

TEST_F(SeasonPassTest, ARewardThatCannotBeLoadedLeavesTheMilestoneUnclaimedAndGrantsNothing) {
    StartPass();
    pass->AddPoints(20);
    ASSERT_TRUE(pass->IsMilestoneRewardAvailable(1, false));
    EXPECT_EQ(ClaimError(1, false), "Cannot load value from link: Configs/Rewards/Gone");
    EXPECT_EQ(Coins(), "0");  // the loadable reward of the list was not granted either
    EXPECT_FALSE(pass->IsMilestoneRewardClaimed(1, false));
    EXPECT_TRUE(pass->IsMilestoneRewardAvailable(1, false));
}

TEST_F(SeasonPassTest, BuyingThePremiumPassUnlocksPremiumRewardsAndIsKnownAfterARestart) {
    StartPass();
    EXPECT_FALSE(pass->PremiumPassPurchased().Value());
    SetBalance("Configs/Funds/Coins", "100");
    ASSERT_EQ(BuyNow("Configs/Shop/KeyForCoins"), qorvane::core::TransactionResult::Success);
    EXPECT_TRUE(pass->PremiumPassPurchased().Value());
    EXPECT_TRUE(pass->IsMilestoneRewardAvailable(0, true));
    EXPECT_FALSE(pass->IsMilestoneRewardAvailable(1, true));  // milestone 1 has no premium rewards

    Restart();
    EXPECT_TRUE(pass->PremiumPassPurchased().Value());
}

TEST_F(SeasonPassTest, TheTimeLimitTextFollowsTheSeason) {
    auto local = [](std::string_view key, const vantor::core::FormatArguments& args) {
        std::string text(key);
        for (auto& arg : args) {
            std::string part;
            arg.TryToText("", part);
            text += " " + part;
        }
        return text;
    };
    struct Case {
        int64_t now;
        int64_t tillStart, tillEnd;
        std::string description;
    };
    StartPass();
    for (const Case& c : {Case{kStart - 7200, 7200, kEnd - kStart + 7200, "starts_in #hours 2"},
                          Case{kStart, 0, kEnd - kStart, "ends_in #days 11"}, Case{kEnd, 0, 0, "coming_soon"},
                          Case{kEnd + 1, 0, 0, "coming_soon"}}) {
        now = c.now;
        EXPECT_EQ(pass->TimeTillStart(), c.tillStart) << c.now;
        EXPECT_EQ(pass->TimeTillEnd(), c.tillEnd) << c.now;
        EXPECT_EQ(TimeLimitExtensions::GetDescription(*pass, local), c.description) << c.now;
        EXPECT_EQ(TimeLimitExtensions::IsComingSoon(*pass), c.description == "coming_soon") << c.now;
    }
}

TEST_F(SeasonPassTest, WithoutASeasonEveryQueryGivesItsEmptyValue) {
    for (const std::string& season : {std::string("null"), std::string("Configs/Seasons/Missing")}) {
        StartPass(season);
        std::shared_ptr<SeasonLink> link;
        EXPECT_FALSE(pass->TryGetCurrentSeason(link)) << season;
        EXPECT_FALSE(pass->IsAvailable().Value());
        EXPECT_EQ(pass->MilestonesCount(), 0);
        EXPECT_EQ(pass->GetPremiumPassOffer(), nullptr);
        EXPECT_TRUE(pass->GetMilestones().empty());
        EXPECT_EQ(pass->TimeTillStart(), -1);
        EXPECT_EQ(pass->TimeTillEnd(), -1);
        EXPECT_FALSE(pass->IsMilestoneRewardAvailable(0, false));
        EXPECT_EQ(
            TimeLimitExtensions::GetDescription(
                *pass, [](std::string_view key, const vantor::core::FormatArguments&) { return std::string(key); }),
            "coming_soon");
        pass->AddPoints(50);
        EXPECT_EQ(pass->PointsProgress().Value(), (Points{0, 0}));
        EXPECT_EQ(ClaimError(0, false), "Cannot find milestone with index 0");
        pass->Unload();
    }
}

}  // namespace
