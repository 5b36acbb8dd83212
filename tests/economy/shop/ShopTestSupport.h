/*
 * Builds the catalog, the shop and the test doubles shared by the shop tests. A test fills the
 * catalog, preloads it, adds its modules and then calls StartShop, which wires the shop to the
 * fixture's storage and calendar and by default lets the App reach ModulesInitialized. Purchases
 * go through Item and BuyNow, which make a new link from an address each time. The calendar and
 * the fixture's clock are independent, so moving one leaves the other where it was.
 */
#pragma once
// The shop on an in-memory catalog: the currencies, one price of every kind, rewards, the
// catalogue items and the shop config; a calendar and random draws the test sets.
#include <deque>
#include <memory>
#include <string>

#include "assets/links/ModuleConfigAssetLink.h"
#include "economy/shop/ShopManager.h"
#include "tests/economy/shop/ShopFixture.h"

namespace shoptest {

using qorvane::core::LocalDateTime;
using qorvane::core::TransactionResult;
using qorvane::core::shareddata::shop::ShopItemLink;
using qorvane::shopmanager::ShopManager;

class FakeCalendar : public qorvane::core::ILocalCalendar {
public:
    LocalDateTime now{2026, 1, 31, 23, 0, 0};
    LocalDateTime Now() override { return now; }
    // Runs from 86400 at exactly midnight down to 1 at 23:59:59 and is never 0. At 23:00:00 it
    // gives 86400 - 82800 = 3600. Each day is taken as 24 hours long.
    int64_t SecondsTillNextMidnight() override { return 86400 - (now.hour * 3600 + now.minute * 60 + now.second); }
};

// Hands out the scripted draws in order, each once. When they run out it gives 0, the lowest roll,
// so a test that forgets to refill gets a valid value and no failure.
class ScriptedRandom : public qorvane::core::IRandom {
public:
    std::deque<float> draws;
    float Value01() override {
        float v = draws.empty() ? 0.0f : draws.front();
        if (!draws.empty()) draws.pop_front();
        return v;
    }
};

struct ShopTestBase : ShopFixture {
    std::shared_ptr<FakeCalendar> calendar = std::make_shared<FakeCalendar>();
    // Null until StartShop; the helpers below that buy need it to be set.
    std::shared_ptr<ShopManager> shop;
    std::string shopConfig = "Configs/Shop/ShopConfig";
    // A config link already loaded (as the App hands one over); else a link to `shopConfig`.
    std::shared_ptr<vantor::core::ModuleConfigLink> shopConfigLink;

    // The catalog every shop test uses; `config` is the ShopConfig's content.
    void AddCatalog(const std::string& config = R"({"restorableItems": [{"Path": "Configs/Shop/NoAds"}]})") {
        // Keys are capped at 3 here, which limits how many a test can grant and still count.
        AddStandardCurrencies();
        // A price asset says only how to pay. The amount sits in each item, so KeyForCoins at 100
        // and Mystery at 10 share this one price.
        AddData("Configs/Prices/Coins", R"({"source": {"Path": "Configs/Funds/Coins"}})",
                "Qorvane.Core.SharedData.Funds.FundsPrice");
        AddData("Configs/Prices/AdPrice", "{}", "Qorvane.Core.SharedData.Funds.RewardedAdPrice");
        AddData("Configs/Prices/Gems", R"({"productId": "coins_500"})",
                "Qorvane.Core.SharedData.Funds.ConsumablePrice");
        AddData("Configs/Prices/NoAds", R"({"productId": "no_ads"})",
                "Qorvane.Core.SharedData.Funds.NonConsumablePrice");
        AddData("Configs/Prices/Vip", R"({"productId": "vip_monthly"})",
                "Qorvane.Core.SharedData.Funds.SubscriptionPrice");
        AddData("Configs/Rewards/Key", R"({"item": {"Path": "Configs/Funds/Keys"}})",
                "Qorvane.Core.SharedData.Inventory.InventoryItemReward");
        AddData("Configs/Rewards/Coins10",
                R"({"source": {"Path": "Configs/Funds/Coins"}, "amount": {"stringValue": "10"}})",
                "Qorvane.Core.SharedData.Funds.FundsReward");
        AddData("Configs/Rewards/Coins500",
                R"({"source": {"Path": "Configs/Funds/Coins"}, "amount": {"stringValue": "500"}})",
                "Qorvane.Core.SharedData.Funds.FundsReward");
        // Joins the item's JSON from raw pieces without escaping. The rewards are the inside of an
        // array, so an empty string gives an empty list, and extra must begin with a comma because
        // it follows the closing bracket.
        auto item = [&](const std::string& address, const std::string& price, const std::string& amount,
                        const std::string& rewards, const std::string& type = "Qorvane.Core.SharedData.Shop.ShopItem",
                        const std::string& extra = "") {
            AddData(address,
                    R"({"price": {"Path": ")" + price + R"(", "amount": {"stringValue": ")" + amount +
                        R"("}}, "rewards": [)" + rewards + "]" + extra + "}",
                    type);
        };
        item("Configs/Shop/KeyForCoins", "Configs/Prices/Coins", "100", R"({"Path": "Configs/Rewards/Key"})");
        item("Configs/Shop/KeyForAd", "Configs/Prices/AdPrice", "0", R"({"Path": "Configs/Rewards/Key"})");
        item("Configs/Shop/CoinPack", "Configs/Prices/Gems", "0", R"({"Path": "Configs/Rewards/Coins500"})");
        item("Configs/Shop/NoAds", "Configs/Prices/NoAds", "0", R"({"Path": "Configs/Rewards/Coins10"})");
        item("Configs/Shop/Vip", "Configs/Prices/Vip", "0", R"({"Path": "Configs/Rewards/Coins10"})",
             "Qorvane.ShopManager.Subscription");
        // Has no fixed rewards, only possible ones, so its purchase grants what was rolled. The
        // thresholds are listed from high to low because the roll takes the first one it reaches.
        item("Configs/Shop/Mystery", "Configs/Prices/Coins", "10", "",
             "Qorvane.Core.SharedData.Shop.RandomRewardShopItem",
             R"(, "possibleRewards": [{"chance": 0.9, "link": {"Path": "Configs/Rewards/Coins500"}},
                                      {"chance": 0.5, "link": {"Path": "Configs/Rewards/Key"}},
                                      {"chance": 0.0, "link": {"Path": "Configs/Rewards/Coins10"}}])");
        AddData("Configs/Shop/ShopConfig", config, "Qorvane.Core.SharedData.Shop.ShopConfig");
    }

    // A shop over the fixture's storage and calendar, initialised; then the App reaches
    // ModulesInitialized (restoring and the offers' start-up run) unless told not to.
    std::shared_ptr<ShopManager> StartShop(bool reachModulesInitialized = true) {
        // Must come before Init: with the flag still set, what waits for ModulesInitialized would
        // run at once instead of being queued. An earlier shop is simply replaced, so a test that
        // restarts calls Unload first.
        ResetModulesInitialized();
        shop = std::make_shared<ShopManager>(
            shopConfigLink ? shopConfigLink
                           : vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>(shopConfig));
        shop->SetStorage(storage.get());
        shop->SetCalendar(calendar);
        shop->SetUp(&app);
        // An EXPECT, since the fatal form cannot be used in a function that returns a value. Init
        // has to resolve without a frame passing.
        EXPECT_EQ(shop->Init()->CurrentState(), vantor::core::PromiseState::Resolved);
        if (reachModulesInitialized) InitializeModules();
        return shop;
    }

    std::shared_ptr<ShopItemLink> Item(const std::string& address) { return LinkOf<ShopItemLink>(address); }

    // Buys and lets the next frame come; the result, or nothing while still pending.
    std::optional<TransactionResult> BuyNow(const std::string& address) {
        // Advances only 0.05 seconds, enough for prices that settle at once or on the next frame.
        // A store with a purchase delay needs a longer wait.
        auto promise = shop->Buy(Item(address));
        NextFrame();
        return Settled(promise);
    }

    ~ShopTestBase() override {
        // Runs before the base fixture's destructor resets the lookups and before the app and
        // storage go away, so the shop can still reach them while it unloads.
        if (shop) shop->Unload();
        // The shared generator is static and would outlive this fixture into the next test.
        qorvane::core::MtRandom::SetShared(nullptr);
    }
};

}  // namespace shoptest
