/*
 * Checks the shop's rules one by one on the in-memory catalog: what a purchase takes, grants,
 * records and reports, and how ads, random rewards, restoring and subscription bonuses behave.
 * SetUp only fills the catalog; each test starts the shop itself, so that it can first add the
 * modules the shop should find. Most outcomes are read back through the two balances and the
 * shop's saved state. Those balances build up within a test, so later expectations depend on the
 * purchases before them.
 */
#include <gtest/gtest.h>

#include "economy/prices/Prices.h"
#include "economy/shop/ShopItem.h"
#include "platform/json/ObjectIO.h"
#include "platform/json/WriteContext.h"
#include "tests/economy/shop/ShopTestSupport.h"

namespace {

using namespace shoptest;
using economytest::Registry;
using qorvane::core::shareddata::shop::RandomRewardShopItem;

// A test that needs a store must add it before StartShop, because restoring runs inside that call.
struct ShopTest : ShopTestBase {
    void SetUp() override {
        AddCatalog();
        Preload();
    }
    std::string Coins() { return Balance(Source("Configs/Funds/Coins")); }
    std::string Keys() { return Balance(Source("Configs/Funds/Keys")); }
    int Bought(const std::string& address) {
        // Stays -1 when the item has no record, which tells a missing record from one with amount
        // 0.
        int amount = -1;
        for (const auto& record : shop->State()->items)
            if (record->item->GetPath() == address) amount = record->amount;
        return amount;
    }
};

TEST_F(ShopTest, CoinPurchaseRecordsGrantsAndReportsAfterThePromise) {
    StartShop();
    std::vector<std::string> journal;
    shop->OnTransactionCompleted().Subscribe([&](const std::shared_ptr<ShopItemLink>&, TransactionResult result) {
        journal.push_back("event " + std::to_string(int(result)));
    });
    SetBalance("Configs/Funds/Coins", "100");
    // Takes 100 coins and grants one key. The completion event is not raised inside the promise's
    // own handlers but after them, so code waiting on the promise runs first.
    auto promise = shop->Buy(Item("Configs/Shop/KeyForCoins"));
    promise->Done([&](TransactionResult result) { journal.push_back("done " + std::to_string(int(result))); });
    NextFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"done 0", "event 0"}));
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(Keys(), "1");
    EXPECT_EQ(Bought("Configs/Shop/KeyForCoins"), 1);
    EXPECT_TRUE(shop->IsPurchased(Item("Configs/Shop/KeyForCoins")));
    // The saved form: links as their address, field names as the save format.
    platform::json::WriteOptions options;
    platform::json::WriteContext context(options);
    platform::json::Dom saved = platform::json::Dom::object();
    // Writes the live state through its registered type description. The exact text is compared
    // because existing saves depend on these field names and on links being stored by path.
    platform::json::WriteFields(shop->State().get(), *Registry().Find<ShopManager::ShopManagerState>(), saved, context);
    EXPECT_EQ(saved.dump(),
              R"({"items":[{"item":{"Path":"Configs/Shop/KeyForCoins"},"amount":1}],"subscriptionClaims":[]})");

    // Not enough: nothing taken, recorded or granted.
    journal.clear();
    SetBalance("Configs/Funds/Coins", "50");
    EXPECT_EQ(BuyNow("Configs/Shop/KeyForCoins"), TransactionResult::InsufficientFunds);
    // Only the event shows up here, since BuyNow adds no handler that writes to the journal.
    EXPECT_EQ(journal, (std::vector<std::string>{"event 1"}));
    EXPECT_EQ(Coins(), "50");
    EXPECT_EQ(Bought("Configs/Shop/KeyForCoins"), 1);

    SetBalance("Configs/Funds/Coins", "100");
    EXPECT_EQ(BuyNow("Configs/Shop/KeyForCoins"), TransactionResult::Success);
    EXPECT_EQ(Bought("Configs/Shop/KeyForCoins"), 2);
    // The second purchase raised the amount of the existing record instead of adding another one.
    EXPECT_EQ(shop->State()->items.size(), 1u);

    // The record was stored at once: a restarted shop over a fresh storage still knows it.
    storage->WriteSaveToDisk();
    // The write above came before this call, so the record cannot owe its place in the file to
    // Unload. The old shop also holds a raw pointer to the storage, so it is unloaded before
    // OpenStorage replaces it.
    shop->Unload();
    OpenStorage();
    StartShop();
    EXPECT_EQ(Bought("Configs/Shop/KeyForCoins"), 2);
}

TEST_F(ShopTest, RewardedAdItemResultsFollowReadinessAndTheWatch) {
    auto ads = AddModule<adstest::FakeAdsManager>();
    auto wrapper = AddModule<adstest::FakeAdsWrapper>();
    StartShop();
    SetBalance("Configs/Funds/Coins", "7");
    // An ad that is not ready reads as missing funds, while one shown but not watched to the end
    // is an error. The successful case comes last, so the single key counted afterwards proves
    // that the two failures granted nothing.
    struct Case {
        bool ready;
        bool watched;
        TransactionResult result;
    } cases[] = {{true, false, TransactionResult::Error},
                 {false, false, TransactionResult::InsufficientFunds},
                 {true, true, TransactionResult::Success}};
    for (const Case& c : cases) {
        ads->rewardedReady = c.ready;
        wrapper->watched = c.watched;
        EXPECT_EQ(BuyNow("Configs/Shop/KeyForAd"), c.result) << c.ready << c.watched;
    }
    EXPECT_EQ(Coins(), "7");
    EXPECT_EQ(Keys(), "1");
}

TEST_F(ShopTest, RandomRewardItemRollsByThresholdAndRefusesUnrolledPurchases) {
    StartShop();
    SetBalance("Configs/Funds/Coins", "10");
    // Fault mended: an item bought before its roll would take the price and grant nothing.
    EXPECT_EQ(BuyNow("Configs/Shop/Mystery"), TransactionResult::Error);
    EXPECT_EQ(Coins(), "10");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Don't forget to Roll random reward before buying!"));

    // BuyNow makes a link of its own to this address, yet it sees the roll made here, because both
    // links give the same item object.
    auto item = std::dynamic_pointer_cast<RandomRewardShopItem>(Item("Configs/Shop/Mystery")->Value());
    ASSERT_NE(item, nullptr);
    ScriptedRandom random;
    // The thresholds are 0.9, 0.5 and 0.0, in that order, and the first one not above the roll
    // wins. A roll of 0.7 passes over 0.9 and takes the key at 0.5; 0.95 already takes the 500
    // coins; 0.0 falls through to the last entry.
    struct Case {
        float r;
        const char* taken;
    } rolls[] = {{0.7f, "Configs/Rewards/Key"}, {0.95f, "Configs/Rewards/Coins500"}, {0.0f, "Configs/Rewards/Coins10"}};
    for (const Case& c : rolls) {
        random.draws = {c.r};
        EXPECT_EQ(item->RollReward(random)->GetPath(), c.taken) << c.r;
    }
    // Thresholds all above the roll: the first entry.
    RandomRewardShopItem other;
    // Gives the addresses Configs/Rewards/2 and Configs/Rewards/6. The catalog has no data for
    // them, which does not matter as only the path is compared.
    for (float chance : {0.2f, 0.6f}) {
        auto entry = std::make_shared<RandomRewardShopItem::RandomReward>();
        entry->chance = chance;
        entry->link =
            vantor::core::Link::Create<vantor::core::RewardLink>("Configs/Rewards/" + std::to_string(int(chance * 10)));
        other.possibleRewards.push_back(entry);
    }
    random.draws = {0.1f};
    EXPECT_EQ(other.RollReward(random)->GetPath(), "Configs/Rewards/2");
    // With no possible rewards the roll gives a null link, so callers must check it.
    EXPECT_EQ(RandomRewardShopItem().RollReward(random), nullptr);

    // The last roll in the loop left the 10 coins as the reward, so the item is rolled again. The
    // price of 10 then empties the balance and the key shows that the new roll was granted.
    random.draws = {0.7f};
    item->RollReward(random);
    EXPECT_EQ(BuyNow("Configs/Shop/Mystery"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(Keys(), "1");
}

TEST_F(ShopTest, WithoutAStoreModuleStoreAnswersReadAsAbsent) {
    StartShop();
    EXPECT_FALSE(shop->IsSubscribed(Item("Configs/Shop/Vip")));
    EXPECT_FALSE(shop->CanClaimSubscriptionBonus(Item("Configs/Shop/Vip")));
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(Item("Configs/Shop/Vip")), 0);
    // Does nothing when there is no subscription to claim for; the coin balance below stays at 0.
    shop->ClaimSubscriptionBonus(Item("Configs/Shop/Vip"));
    EXPECT_FALSE(shop->IsPurchased(Item("Configs/Shop/CoinPack")));
    EXPECT_FALSE(shop->IsPurchased(Item("Configs/Shop/NoAds")));
    EXPECT_EQ(BuyNow("Configs/Shop/CoinPack"), TransactionResult::InsufficientFunds);
    EXPECT_EQ(Coins(), "0");
    // An item without a subscription price is not subscribable.
    EXPECT_FALSE(shop->IsSubscribed(Item("Configs/Shop/KeyForCoins")));
}

TEST_F(ShopTest, StoreItemsRestoreOnceAndConsumablesAskTheStore) {
    auto store = AddModule<RecordingStore>();
    store->owned["no_ads"] = true;
    // Owned in the store too, but not listed in restorableItems, so it is not granted at start.
    // The balance of 10 comes from NoAds alone; the 500 coins would show.
    store->owned["coins_500"] = true;
    StartShop();
    // The owned non-consumable was restored at start: recorded and granted once.
    EXPECT_EQ(Bought("Configs/Shop/NoAds"), 1);
    EXPECT_EQ(Coins(), "10");
    EXPECT_TRUE(shop->IsPurchased(Item("Configs/Shop/CoinPack")));
    shop->Unload();
    // The same storage still holds the NoAds record, and that record keeps the reward from being
    // granted a second time.
    StartShop();
    EXPECT_EQ(Coins(), "10");

    store->answer = false;
    EXPECT_EQ(BuyNow("Configs/Shop/CoinPack"), TransactionResult::Error);
    store->answer = true;
    EXPECT_EQ(BuyNow("Configs/Shop/CoinPack"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "510");
}

TEST_F(ShopTest, SubscriptionBonusesAccrueByLocalCalendarDays) {
    auto store = AddModule<RecordingStore>();
    // The store reports the subscription without a purchase through the shop, so no purchase
    // reward mixes with the bonuses counted below.
    store->subscribed["vip_monthly"] = true;
    StartShop();
    auto vip = Item("Configs/Shop/Vip");
    calendar->now = {2026, 1, 31, 23, 0, 0};
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(vip), 1);
    // Asking again on the same day adds nothing. The first question opened the claim record and
    // stamped it.
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(vip), 1);
    ASSERT_EQ(shop->State()->subscriptionClaims.size(), 1u);
    EXPECT_EQ(shop->State()->subscriptionClaims[0]->lastClaimTimestamp, "01/31/2026 23:00:00");
    // Ten minutes past midnight is the next calendar day.
    calendar->now = {2026, 2, 1, 0, 10, 0};
    // Only 70 minutes have passed, but the date changed: one bonus from the first day plus one for
    // the new day.
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(vip), 2);
    EXPECT_TRUE(shop->CanClaimSubscriptionBonus(vip));
    shop->ClaimSubscriptionBonus(vip);
    // Two bonuses of 10 coins each are paid in a single claim.
    EXPECT_EQ(Coins(), "20");
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(vip), 0);
    EXPECT_FALSE(shop->CanClaimSubscriptionBonus(vip));

    // An unreadable stamp counts one day.
    shop->State()->subscriptionClaims[0]->lastClaimTimestamp = "31.01.2026 23:00";
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(vip), 1);

    calendar->now = {2026, 2, 1, 23, 59, 30};
    EXPECT_EQ(shop->GetSecondsTillNextSubscriptionBonus(), 30);
}

}  // namespace
