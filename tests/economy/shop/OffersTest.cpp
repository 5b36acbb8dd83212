/*
 * Drives timed shop offers from scheduling through firing, expiry, purchase and restart. A test
 * writes its triggers as JSON into a catalogue, starts the shop and then moves the clock with
 * ticks. Trigger and expiry events land in a journal, while the waiting entries are read from the
 * controller's state. Comparing both after a tick shows the order of events and the time at which
 * an offer is due again.
 */
#include <gtest/gtest.h>

#include "economy/offers/OfferTrigger.h"
#include "tests/economy/shop/ShopTestSupport.h"

namespace {

using namespace shoptest;
using qorvane::core::shareddata::shop::offersystem::OfferTriggerLink;
using TriggerPtr = std::shared_ptr<OfferTriggerLink>;

// The second argument is a run of ready JSON fields without outer braces. The comma is added only
// when there are such fields, which keeps the object valid for an offer with no extras.
std::string Trigger(const std::string& offer, const std::string& more) {
    return R"({"offer": {"Path": ")" + offer + R"("})" + (more.empty() ? "" : ", " + more) + "}";
}

struct OffersTest : ShopTestBase {
    std::vector<std::string> journal;
    // Holds the event subscriptions for the current shop; Restart clears them before that shop
    // goes away.
    std::vector<platform::ScopedConnection> connections;

    // Lists the triggers in the catalogue in the order given, which matters to tests where several
    // offers are due at once. The three handler and condition configs are added every time, so a
    // trigger can refer to them by path. Preload comes last, once the data is in place.
    void Catalog(const std::vector<std::pair<std::string, std::string>>& triggers) {
        std::string list;
        for (const auto& [address, content] : triggers) {
            AddData(address, content, "Qorvane.Core.SharedData.Shop.OfferSystem.OfferTrigger");
            list += std::string(list.empty() ? "" : ", ") + R"({"Path": ")" + address + R"("})";
        }
        AddCatalog(R"({"offerTriggers": [)" + list + "]}");
        AddData("Configs/Offers/Instant", "{}", "Qorvane.Core.SharedData.Shop.OfferSystem.InstantAppearHandler");
        AddData("Configs/Offers/AfterAny", "{}",
                "Qorvane.Core.SharedData.Shop.OfferSystem.OtherOfferCycledAppearHandler");
        AddData("Configs/Offers/OneAtATime", R"({"maxActiveOffersAmount": 1})",
                "Qorvane.Core.SharedData.Shop.OfferSystem.ActiveOffersCondition");
        Preload();
    }

    // Subscribes between StartShop and InitializeModules, because an instant offer fires during
    // initialisation and its event would otherwise be missed.
    void Start() {
        StartShop(false);
        auto* offers = shop->OfferTriggers();
        connections.push_back(offers->OnOfferTriggered().Connect([this](const TriggerPtr& link, int64_t expiry) {
            journal.push_back("triggered " + link->GetPath() + " " + std::to_string(expiry));
        }));
        connections.push_back(offers->OnOfferExpired().Connect(
            [this](const TriggerPtr& link) { journal.push_back("expired " + link->GetPath()); }));
        InitializeModules();
    }

    // A restart: the save written and read back by a new storage and a new shop.
    void Restart() {
        // The save must be written before the old shop is dropped and the new storage opened.
        // Connections go first, so nothing raised during unloading reaches the journal. The
        // journal itself is kept; a test that wants just the new events clears it beforehand.
        storage->WriteSaveToDisk();
        connections.clear();
        shop->Unload();
        shop.reset();
        OpenStorage();
        Start();
    }

    // Returns "path timestamp" for the waiting entries, or an empty list when the shop has no
    // offer controller. Since one branch of the conditional is a temporary, the loop runs over a
    // copy of the list.
    std::vector<std::string> Scheduled() {
        std::vector<std::string> entries;
        for (const auto& e : shop->OfferTriggers()
                                 ? static_cast<qorvane::core::OfferTriggerController*>(shop->OfferTriggers())
                                       ->State()
                                       ->scheduledTriggers
                                 : decltype(qorvane::core::OfferTriggerController::OffersState::scheduledTriggers){})
            entries.push_back(e->trigger->GetPath() + " " + std::to_string(e->timestamp));
        return entries;
    }
    TriggerPtr Link(const std::string& address) { return LinkOf<OfferTriggerLink>(address); }
};

TEST_F(OffersTest, ScheduledOfferFiresExpiresAndComesBack) {
    Catalog({{"Configs/Offers/Starter",
              Trigger("Configs/Shop/KeyForCoins", R"("minTimeSinceFirstSession": {"seconds": 600}, "limited": true,
                        "duration": {"seconds": 3600}, "repeat": true, "repeatAfterTime": {"seconds": 86400})")}});
    Start();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Configs-Offers-Starter Scheduled"));
    // The session starts at 1'000'000, so a 600-second wait ends at 1'000'600 and one second
    // earlier nothing may fire.
    Tick(1'000'599);
    EXPECT_TRUE(journal.empty());
    Tick(1'000'600);
    EXPECT_EQ(journal, (std::vector<std::string>{"triggered Configs/Offers/Starter 1004200"}));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Configs-Offers-Starter triggered"));
    // While the offer is active its state is the expiry time: 1'000'600 + 3600 = 1'004'200. After
    // expiry there is no state at all.
    EXPECT_EQ(shop->OfferTriggers()->TryGetOfferState(Link("Configs/Offers/Starter")), 1'004'200);
    ASSERT_EQ(shop->OfferTriggers()->GetActiveOffers().size(), 1u);
    EXPECT_EQ(shop->OfferTriggers()->GetActiveOffers()[0].first->GetPath(), "Configs/Shop/KeyForCoins");
    EXPECT_TRUE(Scheduled().empty());
    Tick(1'004'200);
    EXPECT_EQ(journal.back(), "expired Configs/Offers/Starter");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Configs-Offers-Starter Expired"));
    EXPECT_EQ(shop->OfferTriggers()->TryGetOfferState(Link("Configs/Offers/Starter")), std::nullopt);
    // The repeat delay counts from the expiry: 1'004'200 + 86'400 = 1'090'600.
    EXPECT_EQ(Scheduled(), (std::vector<std::string>{"Configs/Offers/Starter 1090600"}));
}

TEST_F(OffersTest, OfferWithoutRepeatRetiresForGood) {
    Catalog(
        {{"Configs/Offers/Starter",
          Trigger("Configs/Shop/KeyForCoins",
                  R"("minTimeSinceFirstSession": {"seconds": 600}, "limited": true, "duration": {"seconds": 3600})")}});
    Start();
    Tick(1'000'600);
    Tick(1'004'200);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Configs-Offers-Starter retired"));
    // Removes the "Scheduled" line of the first run, so the check after the restart sees new
    // entries alone. Retirement has to survive in the save for that check to hold.
    log->Clear();
    journal.clear();
    Restart();
    EXPECT_FALSE(log->Contains(platform::LogLevel::Info, "Scheduled"));
    Tick(2'000'000);
    EXPECT_EQ(journal, std::vector<std::string>{});
}

TEST_F(OffersTest, InstantOfferFiresAtEveryStartWithOneEntry) {
    Catalog({{"Configs/Offers/Welcome",
              Trigger("Configs/Shop/KeyForCoins", R"("appearHandler": {"Path": "Configs/Offers/Instant"})")}});
    Start();
    // An expiry of -1 marks an offer without a time limit.
    EXPECT_EQ(journal, (std::vector<std::string>{"triggered Configs/Offers/Welcome -1"}));
    // The handler stays set for the process; a restart in the same process starts a new shop whose
    // controller reads the saved active entry and raises the event again.
    journal.clear();
    Restart();
    EXPECT_EQ(journal, (std::vector<std::string>{"triggered Configs/Offers/Welcome -1"}));
    // The restored entry is reused; a second one beside it would make this 2.
    EXPECT_EQ(shop->OfferTriggers()->GetActiveOffersAmount(), 1);
}

TEST_F(OffersTest, CycledOfferFollowsEveryExpiryAndPurchaseAndPurchasesReschedule) {
    Catalog({{"Configs/Offers/Starter",
              Trigger("Configs/Shop/KeyForCoins", R"("minTimeSinceFirstSession": {"seconds": 10}, "limited": true,
                        "duration": {"seconds": 100}, "repeat": true, "repeatAfterTime": {"seconds": 50})")},
             {"Configs/Offers/Follow",
              Trigger("Configs/Shop/KeyForAd", R"("appearHandler": {"Path": "Configs/Offers/AfterAny"}, "limited": true,
                        "duration": {"seconds": 30}, "repeatAfterTime": {"seconds": 500})")}});
    Start();
    // The starter fires at 1'000'010 and ends 100 seconds later. The follower then runs from
    // 1'000'110 to 1'000'140.
    Tick(1'000'010);
    Tick(1'000'110);
    // The starter's expiry fires the follower during the same tick.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"triggered Configs/Offers/Starter 1000110", "expired Configs/Offers/Starter",
                                        "triggered Configs/Offers/Follow 1000140"}));
    journal.clear();
    // Buying the follower's item ends it (an expiry event), which fires it again at once.
    auto ads = AddModule<adstest::FakeAdsManager>();
    AddModule<adstest::FakeAdsWrapper>();
    ads->rewardedReady = true;
    // Sets the clock without a tick, so the events that follow come from the purchase and not from
    // the timer.
    now = 1'000'120;
    EXPECT_EQ(BuyNow("Configs/Shop/KeyForAd"), TransactionResult::Success);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"expired Configs/Offers/Follow", "triggered Configs/Offers/Follow 1000150"}));
    // Without retireAfterPurchase a purchase schedules the offer again.
    EXPECT_EQ(Scheduled(),
              (std::vector<std::string>{"Configs/Offers/Starter 1000160", "Configs/Offers/Follow 1000620"}));
}

TEST_F(OffersTest, ConditionHoldsBackAnOfferUntilAnotherEnds) {
    Catalog({{"Configs/Offers/Second",
              Trigger("Configs/Shop/KeyForAd", R"("conditions": [{"Path": "Configs/Offers/OneAtATime"}])")},
             {"Configs/Offers/First",
              Trigger("Configs/Shop/KeyForCoins", R"("limited": true, "duration": {"seconds": 100})")}});
    Start();
    // Both are due; the walk goes from the last entry, so the first fires and the held one stays.
    Tick(1'000'001);
    // Another tick while the first offer runs changes nothing. Its expiry is the firing tick plus
    // 100, thus 1'000'101, and the held offer keeps its original due time of 1'000'000.
    Tick(1'000'050);
    EXPECT_EQ(journal, (std::vector<std::string>{"triggered Configs/Offers/First 1000101"}));
    EXPECT_EQ(Scheduled(), (std::vector<std::string>{"Configs/Offers/Second 1000000"}));
    // Expiries come before firing: the held offer fires on the tick on which the first ends.
    Tick(1'000'101);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"triggered Configs/Offers/First 1000101", "expired Configs/Offers/First",
                                        "triggered Configs/Offers/Second -1"}));
    EXPECT_TRUE(Scheduled().empty());
}

}  // namespace
