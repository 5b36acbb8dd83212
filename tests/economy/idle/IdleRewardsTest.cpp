// The idle rewards against the test idle game, and without one.
#include <gtest/gtest.h>

#include "economy/idle/IdleRewards.h"
#include "economy/shop/ShopItemWithBonusBooster.h"
#include "tests/economy/idle/IdleGameFixture.h"

namespace {

using namespace qorvane::idle;
using qorvane::core::shareddata::boosters::BoosterReward;
using qorvane::shopmanager::InstantSoftCurrencyReward;
using idletest::BigNumber;
using vantor::core::Link;

// Every test starts with the content loaded and both managers built, but with no idle game
// registered. Tests that need one call StartGame() first, and the others see the rewards refuse.
struct IdleRewardsTest : idletest::IdleGameFixture {
    std::unique_ptr<BoosterManager> boosters;
    std::unique_ptr<SharedSupervisorsManager> shared;
    std::shared_ptr<idletest::TestIdleGame> game;

    void SetUp() override {
        AddGameContent();
        AddData("Boosters/speed_x2", R"({"durationSeconds": 30, "icon": {"Path": "Sprites/speed"}})",
                "Qorvane.Idle.BoosterConfig");
        AddData("Rewards/Speed", R"({"booster": {"Path": "Boosters/speed_x2"}, "amount": {"stringValue": "2"}})",
                "Qorvane.Core.SharedData.Boosters.BoosterReward");
        AddData("Rewards/Boss", R"({"supervisor": {"Path": "Supervisors/Shared/Boss"}})",
                "Qorvane.Core.SharedData.Boosters.SupervisorReward");
        AddData("Rewards/BossInShop", R"({"supervisor": {"Path": "Supervisors/Shared/Boss"}, "descKey": "boss_desc"})",
                "Qorvane.ShopManager.SupervisorReward");
        AddData("Rewards/FiveMinutes", R"({"minutes": 5})", "Qorvane.ShopManager.InstantSoftCurrencyReward");
        AddData("Shop/SpeedPack", R"({"price": {"Path": "Configs/Prices/Coins", "amount": {"stringValue": "5"}},
            "rewards": [{"Path": "Rewards/FiveMinutes"}], "bonusBooster": {"Path": "Boosters/speed_x2"}})",
                "Qorvane.Core.SharedData.Shop.ShopItemWithBonusBooster");
        Preload();
        // Neither manager is given saved state here, so inventories start empty and the amounts
        // checked below come from the rewards alone. The booster manager draws from the fixture's
        // scripted random source.
        boosters = std::make_unique<BoosterManager>(nullptr, nullptr, &random);
        shared = std::make_unique<SharedSupervisorsManager>(nullptr);
    }
    // Call this only after SetUp() has built the managers, since the game gets their raw pointers.
    // The fixture keeps ownership, so the game must not use them after the fixture's members are
    // gone.
    void StartGame() {
        game = AddModule<idletest::TestIdleGame>();
        game->soft = Source("Configs/Funds/Coins");
        game->boosters = boosters.get();
        game->shared = shared.get();
    }
    // The cast gives null when the record at the address is of another reward class, so tests
    // assert the result before they use it.
    template <typename R>
    static std::shared_ptr<R> Reward(const std::string& address) {
        return std::dynamic_pointer_cast<R>(Link::Create<vantor::core::RewardLink>(address)->Value());
    }
};

TEST_F(IdleRewardsTest, BoosterRewardFillsTheCurrentInventory) {
    StartGame();
    auto reward = Reward<BoosterReward>("Rewards/Speed");
    ASSERT_TRUE(reward);
    EXPECT_TRUE(reward->IsAvailable());
    // The reward record has no description key, so the key is built from the last part of the
    // booster path: Boosters/speed_x2 gives speed_x2_shop_desc.
    EXPECT_EQ(reward->GetDescription(), "#speed_x2_shop_desc");
    EXPECT_EQ(reward->Icon()->GetPath(), "Sprites/speed");
    EXPECT_TRUE(Resolved(reward->AddReward()));
    EXPECT_EQ(boosters->GetBoosterAmountInInventory(Link::Create<BoosterConfigLink>("Boosters/speed_x2")), 2);
}

TEST_F(IdleRewardsTest, SupervisorRewardsAcquireForTheWholeGame) {
    StartGame();
    // Two classes share the name SupervisorReward in different namespaces, and the type name
    // stored with each record decides which is built. The booster kind derives its text from the
    // supervisor path, while the shop kind uses its own descKey.
    auto boosterKind = Reward<qorvane::core::shareddata::boosters::SupervisorReward>("Rewards/Boss");
    auto shopKind = Reward<qorvane::shopmanager::SupervisorReward>("Rewards/BossInShop");
    ASSERT_TRUE(boosterKind && shopKind);
    EXPECT_EQ(boosterKind->GetDescription(), "#Boss_shop_desc");
    EXPECT_EQ(shopKind->GetDescription(), "text of boss_desc");
    EXPECT_EQ(boosterKind->GetAmount(), BigNumber(1));
    EXPECT_TRUE(Resolved(boosterKind->AddReward()));
    EXPECT_TRUE(Resolved(shopKind->AddReward()));
    EXPECT_EQ(shared->GetAllSupervisors().size(), 2u);  // acquiring again adds a second state
}

TEST_F(IdleRewardsTest, InstantSoftCurrencyIsMinutesOfProduction) {
    StartGame();
    auto reward = Reward<InstantSoftCurrencyReward>("Rewards/FiveMinutes");
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->IsAvailable());  // no production yet
    game->production.Set(BigNumber(7), 7.0f);
    EXPECT_TRUE(reward->IsAvailable());
    // Five minutes are 300 seconds, and 300 times a production of 7 is 2100. Added to the starting
    // 1000 coins, that gives the 3100 checked after the grant.
    EXPECT_EQ(reward->GetAmount(), BigNumber(2100));
    EXPECT_EQ(reward->GetAmount().ToString(), "2,10K");  // the argument of the description
    EXPECT_EQ(reward->GetDescription(), "text of instant_soft_currency");
    EXPECT_TRUE(Resolved(reward->AddReward()));
    EXPECT_EQ(CoinBalance(), "3100");
}

// StartGame() is left out on purpose here: both rewards must report themselves unavailable and
// reject with a readable error instead of crashing.
TEST_F(IdleRewardsTest, WithoutAnIdleGameNothingIsGranted) {
    auto instant = Reward<InstantSoftCurrencyReward>("Rewards/FiveMinutes");
    auto booster = Reward<BoosterReward>("Rewards/Speed");
    for (vantor::core::IReward* reward :
         {static_cast<vantor::core::IReward*>(instant.get()), static_cast<vantor::core::IReward*>(booster.get())}) {
        EXPECT_FALSE(reward->IsAvailable());
        auto message = std::make_shared<std::string>();
        // The callback shares ownership of the message, so it stays valid even if the promise
        // outlives this loop pass. The check right after it relies on the rejection being
        // delivered before Catch() returns.
        reward->AddReward()->Catch([message](const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                *message = e.what();
            }
        });
        EXPECT_EQ(*message, "IIdleGameModule not found");
    }
    EXPECT_EQ(CoinBalance(), "1000");
}

TEST_F(IdleRewardsTest, BonusBoosterItemListsItsOwnRewards) {
    auto item = Link::Create<qorvane::core::shareddata::shop::ShopItemLink>("Shop/SpeedPack")->Value();
    auto withBonus = std::dynamic_pointer_cast<qorvane::core::shareddata::shop::ShopItemWithBonusBooster>(item);
    ASSERT_TRUE(withBonus);
    EXPECT_EQ(withBonus->bonusBooster->GetPath(), "Boosters/speed_x2");
    auto rewards = withBonus->GetAllRewards();
    // The bonus booster is reached through its own field and is not part of this list, so code
    // that grants only GetAllRewards() would leave it out.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<InstantSoftCurrencyReward>(rewards[0]));
}

}  // namespace
