/*
 * Checks that rewards credit currencies and items, and when their promise settles relative to the
 * credit. Configs are registered in the fixture and granted through a RewardLink, after which the
 * balance is read back. A plain currency reward is credited at once, whereas one with the coin
 * flight resolves first and pays out over later frames. Item rewards respect the cap, and rewards
 * that cannot load reject.
 */
#include <gtest/gtest.h>

#include "assets/links/RewardLink.h"
#include "assets/views/ViewFactory.h"
#include "economy/rewards/Rewards.h"
#include "economy/ui/FundsEmitter.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTypes.h"
#include "tests/economy/shop/ShopFixture.h"

namespace {

using vantor::core::BigNumber;
using vantor::core::PromiseState;
using vantor::core::RewardLink;

struct RewardsTest : shoptest::ShopFixture {
    void SetUp() override {
        // Registered before the template below, which names a particle system component.
        platform::RegisterRenderTypes(economytest::Registry());
        AddTemplate("Views/CoinFlight", R"({"name": "CoinFlight", "components": [
            {"type": "Platform.ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}},
            {"type": "Qorvane.Utils.UI.FundsEmitter", "fields": {"maxParticlesAmount": 20}}]})");
        AddCurrency("Configs/Funds/Coins", "0", "0", "Views/CoinFlight");
        // Starts at 2 with a cap of 3. The 0 in the same place for coins sets no cap, since their
        // balance reaches 12.
        AddCurrency("Configs/Funds/Keys", "2", "3");
        AddData("Configs/Rewards/Coins",
                R"({"source": {"Path": "Configs/Funds/Coins"}, "amount": {"stringValue": "12"}})",
                "Qorvane.Core.SharedData.Funds.FundsReward");
        AddData(
            "Configs/Rewards/FlyingCoins",
            R"({"source": {"Path": "Configs/Funds/Coins"}, "amount": {"stringValue": "12"}, "useFundsEmitter": true})",
            "Qorvane.Core.SharedData.Funds.FundsReward");
        AddData("Configs/Rewards/Keys",
                R"({"descKey": "#keys", "item": {"Path": "Configs/Funds/Keys"}, "amount": {"stringValue": "3"}})",
                "Qorvane.Core.SharedData.Inventory.InventoryItemReward");
        // The reward config exists but its item points to an address that is not registered, so
        // loading fails one step later than for an empty link.
        AddData("Configs/Rewards/Lost", R"({"item": {"Path": "Configs/Funds/Gone"}})",
                "Qorvane.Core.SharedData.Inventory.InventoryItemReward");
        Preload();
    }

    // Reads the state right after the call, without running a frame. Resolved therefore means that
    // the promise settled immediately.
    static PromiseState Grant(const std::string& address) {
        return vantor::core::Link::Create<RewardLink>(address)->AddReward()->CurrentState();
    }
};

TEST_F(RewardsTest, CurrencyRewardIsCreditedAtOnceWithoutTheFlight) {
    auto reward = LinkOf<RewardLink>("Configs/Rewards/Coins")->Value();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetDescription(), "12");
    EXPECT_EQ(reward->GetAmount().ToDecimalString(), "12");
    EXPECT_EQ(Grant("Configs/Rewards/Coins"), PromiseState::Resolved);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "12");
}

TEST_F(RewardsTest, CurrencyRewardWithTheFlightResolvesBeforeTheCoinsLand) {
    // The flight needs a view factory to create its emitter, so one is installed before the reward
    // is granted.
    auto* factory = platform::GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
    factory->Init();
    app.views = factory;
    EXPECT_EQ(Grant("Configs/Rewards/FlyingCoins"), PromiseState::Resolved);
    // Resolved does not mean paid here: code that reads the balance right after the promise still
    // sees the old amount.
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "0");
    // Both waits are bounded, a few frames for the emitter to appear and up to 600 for the coins
    // to land, so a flight that never ends fails the test and does not hang it.
    for (int i = 0; i < 5 && qorvane::utils::ui::FundsEmitter::ActiveEmitters().empty(); ++i) Frame();
    ASSERT_EQ(qorvane::utils::ui::FundsEmitter::ActiveEmitters().size(), 1u);
    for (int i = 0; i < 600 && Balance(Source("Configs/Funds/Coins")) != "12"; ++i) Frame();
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "12");
}

TEST_F(RewardsTest, ItemRewardIsClampedToTheCapAndStillResolves) {
    auto reward = LinkOf<RewardLink>("Configs/Rewards/Keys")->Value();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetDescription(), "#keys");
    EXPECT_EQ(Grant("Configs/Rewards/Keys"), PromiseState::Resolved);
    // 2 + 3 would be 5, but the cap keeps 3. The promise resolves all the same and gives no hint
    // that part of the reward was dropped.
    EXPECT_EQ(Balance(Source("Configs/Funds/Keys")), "3");
}

TEST_F(RewardsTest, RewardsThatCannotBeLoadedReject) {
    std::string error;
    auto empty = vantor::core::Link::Create<RewardLink>("null")->AddReward();
    // The handler is attached after the rejection and still runs at once, so the message is there
    // without a frame.
    empty->Catch([&](const std::exception_ptr& e) { error = platform::MessageOf(e); });
    EXPECT_EQ(error, "Link doesn't have any value: null");

    auto lost = vantor::core::Link::Create<RewardLink>("Configs/Rewards/Lost")->AddReward();
    // This failure may need a few frames, because the missing item has to be loaded first.
    for (int i = 0; i < 5 && lost->CurrentState() == PromiseState::Pending; ++i) Frame();
    EXPECT_EQ(lost->CurrentState(), PromiseState::Rejected);
}

}  // namespace
