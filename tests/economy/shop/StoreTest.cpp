/*
 * Tests the simulated store at three levels: the SDK class alone, the shop buying through the
 * store module, and the module choosing its own file. A list of scripted outcomes decides how
 * purchases end, and answers arrive only when the scheduler or the timer is advanced. What the
 * player owns is kept in a file in the temporary folder, so building a second store on the same
 * path stands for a restart.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "economy/store/StoreModule.h"
#include "platform/device/DataFolder.h"
#include "platform/sdk/store/SimulatedStore.h"
#include "tests/economy/shop/ShopTestSupport.h"

namespace {

using namespace shoptest;
using platform::sdk::PurchaseState;
using platform::sdk::SimulatedStore;
using platform::sdk::SimulatedStoreSettings;
using platform::sdk::StoreProductKind;

// The outcomes are used up one per purchase; an empty list lets purchases succeed. The delays
// matter only where a real timer runs them: half a second for an answer and two more for a pending
// purchase.
SimulatedStoreSettings Products(std::vector<std::string> outcomes = {}) {
    SimulatedStoreSettings settings;
    settings.Patch(nlohmann::json::parse(R"({"products": [
        {"id": "coins_500", "kind": "consumable", "title": "500 coins", "priceText": "0,99 EUR"},
        {"id": "no_ads", "kind": "non_consumable", "title": "No ads", "priceText": "2,99 EUR"},
        {"id": "vip_monthly", "kind": "subscription", "title": "VIP", "priceText": "4,99 EUR", "periodSeconds": 1000}],
        "purchaseDelay": 0.5, "pendingSeconds": 2})"));
    settings.outcomes = std::move(outcomes);
    return settings;
}

// The SDK on its own: answers come later through the scheduler, owned products persist.
struct SimulatedStoreTest : ::testing::Test {
    testsupport::TempFolder temp{"store-test"};
    // The requested delay is stored but not waited for; RunDue runs entries in the order they were
    // scheduled.
    std::vector<std::pair<float, std::function<void()>>> due;
    int64_t now = 5000;

    // Each call reads the same owned file, so a second store sees what the first one saved. The
    // store calls back into this fixture and must not outlive it.
    std::unique_ptr<SimulatedStore> Make(std::vector<std::string> outcomes = {}) {
        auto store = std::make_unique<SimulatedStore>(
            Products(std::move(outcomes)), temp.path() / "owned.json",
            [this](float seconds, std::function<void()> action) { due.emplace_back(seconds, std::move(action)); },
            [this] { return now; });
        // Initialisation also answers through the scheduler, so the store is ready only after
        // RunDue.
        store->Initialize(nullptr);
        RunDue();
        return store;
    }
    // Runs what is due, also what that schedules.
    void RunDue() {
        while (!due.empty()) {
            // The list is moved aside first, because an action may schedule more and would then
            // change the vector being walked.
            auto next = std::move(due);
            due.clear();
            for (auto& [seconds, action] : next) action();
        }
    }
};

TEST_F(SimulatedStoreTest, OutcomeScriptDecidesEachPurchaseLater) {
    auto store = Make({"success", "cancel", "fail:card declined", "pending"});
    std::vector<std::string> outcomes;
    auto record = [&](const platform::sdk::PurchaseOutcome& o) {
        outcomes.push_back(std::to_string(int(o.state)) + " " + o.reason);
    };
    // One round more than the script has entries: the fifth purchase finds it used up and
    // succeeds. The pending round reports twice, first as deferred and then, within the same
    // RunDue, as a success.
    for (int i = 0; i < 5; ++i) {
        const size_t before = outcomes.size();
        store->Purchase("coins_500", record, [&] { outcomes.push_back("deferred"); });
        EXPECT_EQ(outcomes.size(), before) << "answered inside the call";
        RunDue();
    }
    store->Purchase("unknown", record);
    RunDue();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"0 ", "1 cancelled by the player", "2 card declined", "deferred",
                                                  "0 ", "0 ", "2 unknown product"}));
}

TEST_F(SimulatedStoreTest, OwnedProductsAndRenewalsSurviveARestart) {
    auto store = Make();
    store->Purchase("no_ads", [](const platform::sdk::PurchaseOutcome&) {});
    store->Purchase("vip_monthly", [](const platform::sdk::PurchaseOutcome&) {});
    store->Purchase("coins_500", [](const platform::sdk::PurchaseOutcome&) {});
    RunDue();
    ASSERT_TRUE(store->ActiveSubscription("vip_monthly").has_value());
    // Bought at 5000 with a period of 1000 seconds.
    EXPECT_EQ(store->ActiveSubscription("vip_monthly")->renewal, 6000);

    // The first store is still alive, so the file must have been written as the purchases settled,
    // not when the store was destroyed.
    auto again = Make();
    EXPECT_TRUE(again->OwnsNonConsumable("no_ads"));
    EXPECT_FALSE(again->OwnsNonConsumable("coins_500"));
    // Auto-renewal: after two and a half periods the renewal date lies ahead again.
    now = 8500;
    ASSERT_TRUE(again->ActiveSubscription("vip_monthly").has_value());
    // The renewal moves in whole periods from 6000 through 7000 and 8000 to 9000, the first one
    // after 8500.
    EXPECT_EQ(again->ActiveSubscription("vip_monthly")->renewal, 9000);
    // Cancelled: active up to the renewal date, then gone.
    again->CancelSubscription("vip_monthly");
    EXPECT_TRUE(again->ActiveSubscription("vip_monthly").has_value());
    // The renewal second itself no longer counts as active. The fresh store below agrees, so the
    // cancellation does not bring the subscription back after a restart.
    now = 9000;
    EXPECT_FALSE(again->ActiveSubscription("vip_monthly").has_value());
    EXPECT_FALSE(Make()->ActiveSubscription("vip_monthly").has_value());
}

TEST_F(SimulatedStoreTest, UnreadableOwnedFileIsKeptAndLogged) {
    { std::ofstream(temp.path() / "owned.json") << "{not json"; }
    std::vector<std::string> logged;
    auto store = std::make_unique<SimulatedStore>(
        Products(), temp.path() / "owned.json", [](float, std::function<void()> action) { action(); },
        [] { return 0; });
    // Set before Initialize so that the message about the unreadable file is caught.
    store->log = [&](const std::string& message) { logged.push_back(message); };
    store->Initialize(nullptr);
    // Buying a non-consumable would normally write the owned file. Here the damaged content must
    // stay as it was, so that it can still be recovered, and the purchase adds no second message.
    store->Purchase("no_ads", [](const platform::sdk::PurchaseOutcome&) {});
    ASSERT_EQ(logged.size(), 1u);
    std::ifstream in(temp.path() / "owned.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{not json");
}

// A confirmer that answers as the test says.
struct ScriptedConfirmer : platform::sdk::IPurchaseConfirmer {
    std::vector<std::string> asked;
    bool answer = true;
    void Confirm(const platform::sdk::StoreProduct& product, std::function<void(bool)> decided) override {
        asked.push_back(product.title + " " + product.priceText);
        decided(answer);
    }
};

// The shop over the embedded store module: coins, store purchases, restoring and subscription
// bonuses across restarts.
struct StoreShopTest : ShopTestBase {
    testsupport::TempFolder temp{"store-shop"};
    std::shared_ptr<qorvane::core::store::SimulatedStoreModule> store;

    void StartStore(std::vector<std::string> outcomes = {}) {
        // Takes the previous store out on a restart. It removes other modules as well, so a test
        // must add those after this call.
        app.ready.clear();
        store = std::make_shared<qorvane::core::store::SimulatedStoreModule>();
        store->SetSettings(Products(std::move(outcomes)));
        // Settings and file must be in place before Init. The path stays the same across calls,
        // which lets ownership survive StartStore.
        store->SetOwnedFile(temp.path() / "owned.json");
        store->SetUp(&app);
        auto init = store->Init();
        NextFrame();
        ASSERT_EQ(init->CurrentState(), vantor::core::PromiseState::Resolved);
        // Comes after Init has resolved and must come before StartShop, whose restoring asks the
        // store.
        app.ready.push_back(store);
    }
    void SetUp() override {
        AddCatalog();
        AddData("Configs/Store",
                R"({"products": [{"productId": "no_ads", "type": 1, "title": "No ads"}], "purchaseDelay": 0,
                    "ownedFileName": "../escape.json"})",
                "Qorvane.Core.Store.SimulatedStoreConfig");
        Preload();
    }
    // Three seconds cover the purchase delay of 0.5 and the pending time of 2 together, so even a
    // deferred purchase has settled.
    std::optional<TransactionResult> BuyAndWait(const std::string& address, float seconds = 3) {
        auto promise = shop->Buy(Item(address));
        NextFrame(seconds);
        return Settled(promise);
    }
};

TEST_F(StoreShopTest, StorePurchasesThroughTheShop) {
    StartStore({"success", "cancel", "fail:card declined", "pending"});
    StartShop();
    EXPECT_EQ(Item("Configs/Shop/CoinPack")->Value()->GetPriceString(), "0,99 EUR");
    EXPECT_EQ(BuyAndWait("Configs/Shop/CoinPack"), TransactionResult::Success);
    EXPECT_EQ(BuyAndWait("Configs/Shop/CoinPack"), TransactionResult::Error);
    EXPECT_EQ(BuyAndWait("Configs/Shop/CoinPack"), TransactionResult::Error);
    // The fourth outcome. After one second the answer is only deferred and the promise stays open;
    // after three it succeeds. The balance of 1000 is two grants of 500, so the cancelled and the
    // failed purchase gave nothing.
    auto pending = shop->Buy(Item("Configs/Shop/CoinPack"));
    NextFrame(1);
    EXPECT_EQ(Settled(pending), std::nullopt);
    NextFrame(2);
    EXPECT_EQ(Settled(pending), TransactionResult::Success);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "1000");
}

TEST_F(StoreShopTest, InTheWindowThePlayerConfirmsOrCancels) {
    StartStore();
    ScriptedConfirmer confirmer;
    // The store keeps a plain pointer, so the confirmer has to live as long as purchases are made.
    store->SetConfirmer(&confirmer);
    StartShop();
    confirmer.answer = false;
    EXPECT_EQ(BuyAndWait("Configs/Shop/CoinPack"), TransactionResult::Error);
    confirmer.answer = true;
    EXPECT_EQ(BuyAndWait("Configs/Shop/CoinPack"), TransactionResult::Success);
    // Both purchases asked, the refused one too, each with the product's title and price text.
    EXPECT_EQ(confirmer.asked, (std::vector<std::string>{"500 coins 0,99 EUR", "500 coins 0,99 EUR"}));
}

TEST_F(StoreShopTest, RestoreAndSubscriptionBonusesWorkAfterARestart) {
    StartStore();
    StartShop();
    EXPECT_EQ(BuyAndWait("Configs/Shop/NoAds"), TransactionResult::Success);
    EXPECT_EQ(BuyAndWait("Configs/Shop/Vip"), TransactionResult::Success);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "20");

    // A new install of the save (the shop's record lost) on the same store file: the non-consumable
    // is restored and granted again; the subscription is still active.
    storage->DeleteAll();
    // The old shop is unloaded before its storage is replaced, and the store is started before the
    // new shop so that restoring can ask it.
    shop->Unload();
    OpenStorage();
    StartStore();
    StartShop();
    EXPECT_TRUE(shop->IsPurchased(Item("Configs/Shop/NoAds")));
    // The 20 coins are still there and restoring NoAds adds its 10 again. Vip is not in
    // restorableItems, so its reward is not repeated.
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "30");
    EXPECT_TRUE(shop->IsSubscribed(Item("Configs/Shop/Vip")));
    // The claim record was lost with the save, so counting starts afresh with one bonus.
    EXPECT_EQ(shop->GetSubscriptionBonusesAmount(Item("Configs/Shop/Vip")), 1);
}

}  // namespace

namespace {

// The owned-products file is named by the store's config; a name that leaves the data folder is
// refused and the default file in the data folder is used.
TEST_F(StoreShopTest, OwnedFileStaysInTheDataFolder) {
    std::filesystem::create_directories(temp.path() / "data");
    // Set before Init, so the module resolves its file inside this folder. From there the
    // configured name ../escape.json would land in the temporary folder itself, where its absence
    // is checked below.
    platform::device::DataFolder::SetOverride(temp.path() / "data");
    auto module = std::make_shared<qorvane::core::store::SimulatedStoreModule>(
        vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>("Configs/Store"));
    module->SetUp(&app);
    module->Init();
    NextFrame();
    bool bought = false;
    module->Buy("no_ads")->Done([&](bool b) { bought = b; });
    // A short frame is enough because this config sets the purchase delay to 0.
    NextFrame();
    // The override is global, so it is cleared before the checks and does not reach other tests.
    platform::device::DataFolder::ClearOverride();
    EXPECT_TRUE(bought);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "store_owned.json"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "escape.json"));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "must be a plain file name"));
}

}  // namespace
