/*
 * Buys items from the shipped shop assets and follows the timed offers, with the store simulated
 * and the ads faked. The fixture loads the store config and starts the store first, then loads the
 * shop config and starts the shop, so that the shop finds a ready store. Two clocks drive the
 * tests: NextFrame advances the timer on which purchases settle, while Tick sets the second by
 * which offers are scheduled and expire.
 */
#include <gtest/gtest.h>

#include "economy/offers/OfferTrigger.h"
#include "economy/shop/ShopItem.h"
#include "economy/store/StoreModule.h"
#include "tests/economy/shop/ShopTestSupport.h"

namespace {

using namespace shoptest;
using qorvane::core::shareddata::shop::RandomRewardShopItem;
using vantor::core::BigNumber;

// The shop's data assets as shipped (content/economy/shop, with the game's currencies), bought
// from over the embedded store, the offers driven by the clock.
struct ShippedShop : ShopTestBase {
    testsupport::TempFolder temp{"shipped-shop"};
    std::shared_ptr<qorvane::core::store::SimulatedStoreModule> store;
    std::vector<std::string> offers;
    // Declared after offers and so destroyed before it. The base destructor unloads the shop only
    // once both are gone.
    std::vector<platform::ScopedConnection> connections;

    void SetUp() override {
        catalog = platform::AssetCatalog::Load(TESSARY_SOURCE_DIR "/content", "economy/shop/catalog.json");
        Preload();
        LoadConfig("Shop/StoreConfig");
        store = std::make_shared<qorvane::core::store::SimulatedStoreModule>(configs.back());
        // Set before Init, so ownership is kept in this test's temporary folder and not shared
        // between tests.
        store->SetOwnedFile(temp.path() / "store_owned.json");
        store->SetUp(&app);
        auto init = store->Init();
        NextFrame();
        ASSERT_EQ(init->CurrentState(), vantor::core::PromiseState::Resolved);
        app.ready.push_back(store);
        LoadConfig("Shop/ShopConfig");
        // Must be set before StartShop, which otherwise makes a link to the test address in
        // shopConfig.
        shopConfigLink = configs.back();
        // Stops short of ModulesInitialized so that the handler below is connected before
        // InitializeModules runs the queued start-up work. An offer triggered in that work would
        // otherwise be missed.
        StartShop(false);
        connections.push_back(shop->OfferTriggers()->OnOfferTriggered().Connect(
            [this](const std::shared_ptr<qorvane::core::shareddata::shop::offersystem::OfferTriggerLink>& link,
                   int64_t expiry) { offers.push_back(link->GetPath() + " until " + std::to_string(expiry)); }));
        InitializeModules();
    }
    // Module configs are loaded by the App before it creates their modules.
    void LoadConfig(const std::string& address) {
        configs.push_back(vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>(address));
        auto load = configs.back()->Load();
        // Gives up after 30 frames, so a load that never settles fails the assertion instead of
        // hanging. A failed assertion leaves only this helper, and SetUp goes on.
        for (int i = 0; i < 30 && load->CurrentState() == vantor::core::PromiseState::Pending; ++i) Frame();
        ASSERT_EQ(load->CurrentState(), vantor::core::PromiseState::Resolved) << address;
    }
    std::vector<std::shared_ptr<vantor::core::ModuleConfigAssetLink>> configs;

    std::optional<TransactionResult> BuyAndWait(const std::string& address) {
        auto promise = shop->Buy(Item(address));
        // A whole second, against the 0.05 of BuyNow, leaves time for the store's delayed answer.
        NextFrame(1);
        return Settled(promise);
    }
    std::string Coins() { return Balance(Source("Funds/Coins")); }
    std::string Keys() { return Balance(Source("Funds/Keys")); }
};

TEST_F(ShippedShop, EveryKindOfItemIsBoughtThroughItsPrice) {
    EXPECT_EQ(Item("Shop/Items/CoinPackSmall")->Value()->GetPriceString(), "0,99 €");
    EXPECT_EQ(BuyAndWait("Shop/Items/CoinPackSmall"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "500");
    EXPECT_EQ(BuyAndWait("Shop/Items/KeyForCoins"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "400");
    EXPECT_EQ(Keys(), "1");

    auto mystery = std::dynamic_pointer_cast<RandomRewardShopItem>(Item("Shop/Items/MysteryBox")->Value());
    ASSERT_NE(mystery, nullptr);
    ScriptedRandom random;
    random.draws = {0.6f};
    EXPECT_EQ(mystery->RollReward(random)->GetPath(), "Shop/Rewards/Key");
    EXPECT_EQ(BuyAndWait("Shop/Items/MysteryBox"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "350");
    EXPECT_EQ(Keys(), "2");

    // Added while the shop is already running: the ad price looks its modules up when the item is
    // bought.
    auto ads = AddModule<adstest::FakeAdsManager>();
    AddModule<adstest::FakeAdsWrapper>();
    ads->rewardedReady = true;
    EXPECT_EQ(BuyAndWait("Shop/Items/KeyForAd"), TransactionResult::Success);
    EXPECT_EQ(Keys(), "3");

    EXPECT_EQ(BuyAndWait("Shop/Items/Vip"), TransactionResult::Success);
    EXPECT_TRUE(shop->IsSubscribed(Item("Shop/Items/Vip")));
    EXPECT_TRUE(shop->CanClaimSubscriptionBonus(Item("Shop/Items/Vip")));
    // Buying Vip may itself change the balance, so the bonus is measured as a difference from
    // here.
    const std::string before = Coins();
    shop->ClaimSubscriptionBonus(Item("Shop/Items/Vip"));
    EXPECT_EQ(BigNumber(Coins()) - BigNumber(before), BigNumber(50));
}

TEST_F(ShippedShop, StarterOfferComesOnTheClockAndItsPurchaseBringsTheComebackOffer) {
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Shop-Offers-Starter Scheduled"));
    Tick(now + 600);
    // The expiry counts from the tick that triggered the offer: 1000000 + 600 + 3600 = 1004200.
    EXPECT_EQ(offers, (std::vector<std::string>{"Shop/Offers/Starter until 1004200"}));
    EXPECT_EQ(BuyAndWait("Shop/Items/StarterOffer"), TransactionResult::Success);
    EXPECT_EQ(Coins(), "2000");
    EXPECT_EQ(Keys(), "1");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Shop-Offers-Starter retired"));
    // The purchase advanced only the timer, so the clock still reads 1000600 and the new offer
    // ends 1800 seconds later.
    EXPECT_EQ(offers.back(), "Shop/Offers/Comeback until 1002400");
    ASSERT_EQ(shop->OfferTriggers()->GetActiveOffers().size(), 1u);
    EXPECT_EQ(shop->OfferTriggers()->GetActiveOffers()[0].first->GetPath(), "Shop/Items/ComebackOffer");
}

}  // namespace
