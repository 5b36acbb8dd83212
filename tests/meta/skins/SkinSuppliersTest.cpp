// The skin suppliers, the skin reward and the progressive unlocker over the real skin manager,
// save storage and currency, with ads fakes.
#include <gtest/gtest.h>

#include "meta/skins/SkinReward.h"
#include "tests/meta/skins/SkinSupplierFixture.h"

namespace skintest {
namespace {

using qorvane::skinmanager::FundsSkinSupplier;
using qorvane::skinmanager::ManualSkinSupplier;
using qorvane::skinmanager::ProgressiveSkinUnlocker;
using qorvane::skinmanager::RewardedAdSkinSupplier;
using qorvane::skinmanager::SkinReward;

// The first element of the tuple from GetSkinInfo is the purchased flag.
bool Purchased(SkinManager& m, const SkinLinkPtr& skin) { return std::get<0>(m.GetSkinInfo(skin)); }

// ---- funds ----

TEST_F(SupplierFixture, FundsPriceRisesPerSupplyAndIsKeptPerSupplierAcrossRestarts) {
    // The price depends on how many supplies this supplier has made, not on the skin, and the
    // count must come back from the save.
    auto content = SupplierContent("1000");
    Boot(content);
    auto coins = Supplier<FundsSkinSupplier>("Suppliers/Coins");
    ASSERT_TRUE(coins);
    // Only the middle supply names a skin; the price has to rise by 50 in the same way with and
    // without one.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ResultOf(coins->Supply(i == 1 ? S("B") : nullptr))) << i;
    EXPECT_EQ(Balance(), "550");  // 100 + 150 + 200, whatever the skin
    EXPECT_EQ(coins->State()->skinsSupplied, 3);
    // Three supplies made, so the next costs 100 + 3 * 50 = 250.
    EXPECT_EQ(coins->GetDescription(nullptr), "250");
    EXPECT_EQ(coins->GetCommonDescription(), "buy_random");
    coins.reset();

    Restart(content);
    coins = Supplier<FundsSkinSupplier>("Suppliers/Coins");
    EXPECT_EQ(coins->Price().ToDecimalString(), "250");
    EXPECT_EQ(Balance(), "550");
    // The record sits in the bucket of the supplier's own link.
    EXPECT_TRUE(storage->Exists<FundsSkinSupplier::SupplierState>(*Link::Create<Link>("Suppliers/Coins")));
    // The overload without a link looks in a different bucket, where a second supplier's count
    // would collide with this one.
    EXPECT_FALSE(storage->Exists<FundsSkinSupplier::SupplierState>());
}

TEST_F(SupplierFixture, FundsSupplierRefusesWithoutEnoughFundsAndTakesNothing) {
    Boot(SupplierContent("100"));
    auto coins = Supplier<FundsSkinSupplier>("Suppliers/Coins");
    // Price follows the state at the time of asking, so editing the count is enough to change it:
    // 100 + 3 * 50 = 250, above the balance of 100.
    coins->State()->skinsSupplied = 3;  // price 250
    std::string key;
    EXPECT_FALSE(coins->IsAvailable(key));
    EXPECT_EQ(key, "not_enough_funds");
    // A refusal is a false result, and neither the coins nor the count may move.
    EXPECT_FALSE(ResultOf(coins->Supply(nullptr)));
    EXPECT_EQ(Balance(), "100");
    EXPECT_EQ(coins->State()->skinsSupplied, 3);

    // The price now equals the balance exactly, which must be enough to buy.
    coins->State()->skinsSupplied = 0;  // price 100
    EXPECT_TRUE(coins->IsAvailable(key));
    // The key still held "not_enough_funds" from the refusal, so a successful check has to clear
    // it.
    EXPECT_EQ(key, "");
    EXPECT_EQ(coins->GetSupplyProgress(nullptr), std::make_pair(0, 1));
    EXPECT_FALSE(coins->IsIncremental());
}

// ---- rewarded ads ----

TEST_F(SupplierFixture, RewardedAdSupplierCountsAdsPerSkinAndKeepsThem) {
    // Each watched ad adds one to the counter of the given skin, and Supply gives true only once
    // the target is reached.
    auto content = SupplierContent();
    Boot(content);
    auto adSupplier = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    ASSERT_TRUE(adSupplier);
    EXPECT_TRUE(adSupplier->IsIncremental());
    // False here means "not paid in full yet", not a failure: the ad was counted, as the 1/3 below
    // shows.
    EXPECT_FALSE(ResultOf(adSupplier->Supply(S("B"))));
    EXPECT_EQ(adSupplier->GetDescription(S("B")), "watch_ad_progress(1/3)");
    EXPECT_FALSE(ResultOf(adSupplier->Supply(S("B"))));
    EXPECT_EQ(adSupplier->GetDescription(S("B")), "watch_ad_progress(2/3)");

    wrapper->watched = false;  // cancelled: nothing counted
    EXPECT_FALSE(ResultOf(adSupplier->Supply(S("B"))));
    EXPECT_EQ(adSupplier->GetSupplyProgress(S("B")), std::make_pair(2, 3));

    wrapper->watched = true;
    EXPECT_TRUE(ResultOf(adSupplier->Supply(S("B"))));
    // Two counted ads, one cancelled and the last one: the cancelled ad was still requested from
    // the wrapper.
    EXPECT_EQ(wrapper->calls.size(), 4u);
    EXPECT_EQ(wrapper->calls.back(), "ShowRewardedAd skin_supplier +i");
    // The counter stays at 3 of 3 after payment, so asking again for the same skin gives true
    // without another ad.
    EXPECT_TRUE(ResultOf(adSupplier->Supply(S("B"))));  // paid already: no ad
    EXPECT_EQ(wrapper->calls.size(), 4u);

    adSupplier.reset();
    Restart(content);
    adSupplier = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    EXPECT_EQ(adSupplier->GetSupplyProgress(S("B")), std::make_pair(3, 3));
}

TEST_F(SupplierFixture, TwoRewardedAdSuppliersShareOneRecord) {
    auto content = SupplierContent();
    // A second supplier with its own target of 5, to show that the counters do not belong to one
    // asset.
    Put(content, {"Suppliers/Ads2", platform::AssetKind::DataAsset, "Qorvane.SkinManager.RewardedAdSkinSupplier",
                  R"({"targetAdsAmount": 5})"});
    Boot(content);
    auto first = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    auto second = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads2");
    ResultOf(first->Supply(S("B")));
    ResultOf(second->Supply(S("E")));
    first.reset();
    second.reset();
    Restart(content);
    // One supplier alone reads both counts back, including the one for E that was made through the
    // other supplier.
    auto again = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    EXPECT_EQ(again->GetSupplyProgress(S("B")).first, 1);
    EXPECT_EQ(again->GetSupplyProgress(S("E")).first, 1);
}

TEST_F(SupplierFixture, SkinlessSuppliesCostTheTargetEveryTime) {
    Boot(SupplierContent());
    auto adSupplier = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    // Without a skin the counter starts over after each payment, so the second round again needs
    // three ads, six in total.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(ResultOf(adSupplier->Supply(nullptr))) << round;
        EXPECT_FALSE(ResultOf(adSupplier->Supply(nullptr))) << round;
        EXPECT_TRUE(ResultOf(adSupplier->Supply(nullptr))) << round;
    }
    EXPECT_EQ(wrapper->calls.size(), 6u);
    // No progress is shown without a skin, although the target is above one.
    EXPECT_EQ(adSupplier->GetDescription(nullptr), "watch_ad");
    EXPECT_TRUE(RewardedAdSkinSupplier::Data()->counters.empty());  // the skin-less counter is not saved
}

TEST_F(SupplierFixture, RewardedAdAvailabilityAndSmallTargets) {
    // With a target of one there is no partial progress, so the supplier is not incremental and
    // its text has no count.
    Boot(SupplierContent("1000", 1));
    auto adSupplier = Supplier<RewardedAdSkinSupplier>("Suppliers/Ads");
    EXPECT_FALSE(adSupplier->IsIncremental());
    EXPECT_EQ(adSupplier->GetDescription(S("B")), "watch_ad");
    std::string key;
    // The ads modules are present but no ad is loaded, which gives a different key from having no
    // modules at all, tested at the end.
    ads->rewardedReady = false;
    EXPECT_FALSE(adSupplier->IsAvailable(key));
    EXPECT_EQ(key, "ad_not_ready");
    ads->rewardedReady = true;
    EXPECT_TRUE(adSupplier->IsAvailable(key));
    EXPECT_EQ(key, "");

    // With a plain comparison against the target, zero ads would count as paid already. Supplying
    // the same skin twice and counting two calls shows that an ad is shown each time.
    adSupplier->targetAdsAmount = 0;  // every supply shows an ad and is paid when rewarded
    EXPECT_TRUE(ResultOf(adSupplier->Supply(S("E"))));
    EXPECT_TRUE(ResultOf(adSupplier->Supply(S("E"))));
    EXPECT_EQ(wrapper->calls.size(), 2u);

    app.ready = {manager};  // no ads modules
    EXPECT_FALSE(adSupplier->IsAvailable(key));
    EXPECT_EQ(key, "not_available");
    EXPECT_FALSE(ResultOf(adSupplier->Supply(S("B"))));
}

// Available, and with progress 1 of 1, yet Supply still gives false: such a skin is granted
// elsewhere and this supplier only carries the message.
TEST_F(SupplierFixture, ManualSupplierNeverTakesAPayment) {
    Boot(SupplierContent());
    auto manual = Supplier<ManualSkinSupplier>("Suppliers/Own");
    ASSERT_TRUE(manual);
    EXPECT_FALSE(ResultOf(manual->Supply(S("D"))));
    EXPECT_TRUE(manual->IsAvailable());
    EXPECT_EQ(manual->GetSupplyProgress(S("D")), std::make_pair(1, 1));
    EXPECT_EQ(manual->GetDescription(S("D")), "from_chests");
}

// ---- skin reward ----

TEST_F(SupplierFixture, SkinRewardGrantsOnceThenRejects) {
    auto content = SupplierContent();
    Put(content, {"Rewards/SkinE", platform::AssetKind::DataAsset, "Qorvane.SkinManager.SkinReward",
                  R"({"skin": )" + PathObject("Skins/E") + R"(, "descriptionKey": "new_skin"})"});
    Boot(content);
    auto reward = std::dynamic_pointer_cast<SkinReward>(
        Link::Create<vantor::core::LinkToScriptable<vantor::core::IReward>>("Rewards/SkinE")->Value());
    ASSERT_TRUE(reward);
    EXPECT_TRUE(reward->IsAvailable());
    EXPECT_EQ(reward->GetDescription(), "new_skin");
    EXPECT_EQ(reward->GetAmount().ToDecimalString(), "1");
    EXPECT_EQ(reward->AddReward()->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(Purchased(*manager, S("E")));
    // The reward became unavailable because the skin is now owned, and a second attempt rejects
    // its promise instead of granting again.
    EXPECT_FALSE(reward->IsAvailable());
    EXPECT_EQ(FailureText(reward->AddReward()), "Cannot reward with skin: " + S("E")->ToString());
    // A skin can also be refused without being owned, and the failure text is the same.
    reward->skin = S("Loose");  // not registered with any owner
    EXPECT_EQ(FailureText(reward->AddReward()), "Cannot reward with skin: " + S("Loose")->ToString());
}

// ---- progressive unlocker ----

TEST_F(SupplierFixture, UnlockerProgressInSinglePrecision) {
    Boot(SupplierContent());
    auto u = StartUnlocker();
    ASSERT_EQ(u->SkinQueue().size(), 3u);  // B, C, D: the default skin A is not queued
    // The pair holds the current progress and the one before the last step: after three steps, 0.3
    // and 0.2.
    for (int i = 0; i < 3; ++i) u->IncrementProgress();
    EXPECT_FLOAT_EQ(u->GetProgress().first, 0.3f);
    EXPECT_FLOAT_EQ(u->GetProgress().second, 0.2f);
    // Six more steps make nine, which must stay short of a full bar.
    for (int i = 3; i < 9; ++i) u->IncrementProgress();
    EXPECT_FALSE(u->NewSkinAvailable());
    // Adding 0.1 ten times in float ends just above 1, while the same sum in double ends just
    // below it. Doing the sum in double would leave the bar not full here.
    u->IncrementProgress();  // the tenth
    EXPECT_TRUE(u->NewSkinAvailable());
    EXPECT_FLOAT_EQ(u->GetProgress().first, 1.0f);
    EXPECT_FLOAT_EQ(u->GetProgress().second, 0.9f);
    u->IncrementProgress();
    // Compared exactly, so the value must be clamped to 1. The previous value is full too, since
    // the bar was full before this step.
    EXPECT_EQ(u->GetProgress(), std::make_pair(1.0f, 1.0f));
}

TEST_F(SupplierFixture, UnlockerMarksSeenOnlyWithAFullBarAndKeepsItsRecord) {
    auto content = SupplierContent();
    Boot(content);
    auto u = StartUnlocker();
    // The bar is at 0.5, so marking as seen must change nothing.
    for (int i = 0; i < 5; ++i) u->IncrementProgress();
    u->MarkNewSkinAsSeen();
    EXPECT_EQ(u->CurrentState()->skinsUnlocked, 0);
    for (int i = 0; i < 5; ++i) u->IncrementProgress();
    EXPECT_EQ(PathOf(u->CurrentSkin()), "Skins/B");
    // With a full bar this empties it and moves the queue on by one, from B at index 0 to C at
    // index 1.
    u->MarkNewSkinAsSeen();
    EXPECT_EQ(u->CurrentState()->progress, 0.0f);
    EXPECT_EQ(u->CurrentState()->skinsUnlocked, 1);
    EXPECT_EQ(PathOf(u->CurrentSkin()), "Skins/C");
    EXPECT_FALSE(Purchased(*manager, S("B")));  // declined: visible, not purchased
    EXPECT_FALSE(std::get<2>(manager->GetSkinInfo(S("B"))));
    // One step into the next skin, so the restart has to bring back both a count of 1 and a
    // progress of 0.1.
    u->IncrementProgress();

    Restart(content);
    u = StartUnlocker();
    EXPECT_EQ(u->CurrentState()->skinsUnlocked, 1);
    EXPECT_FLOAT_EQ(u->CurrentState()->progress, 0.1f);
}

TEST_F(SupplierFixture, UnlockerGetSkinPaysThroughTheCollectionSupplier) {
    Boot(SupplierContent("1000"));
    auto u = StartUnlocker();
    // The bar is still empty: GetSkin does not ask for full progress. It pays the first price of
    // 100, so 1000 becomes 900.
    EXPECT_TRUE(ResultOf(u->GetSkin()));
    EXPECT_TRUE(Purchased(*manager, S("B")));
    EXPECT_EQ(Balance(), "900");
    EXPECT_EQ(u->CurrentState()->skinsUnlocked, 0);  // GetSkin does not move the queue

    // The queued skin is owned already (obtained some other way): nothing is charged.
    EXPECT_FALSE(ResultOf(u->GetSkin()));
    EXPECT_EQ(Balance(), "900");
}

TEST_F(SupplierFixture, UnlockerWithEveryQueuedSkinUnlocked) {
    Boot(SupplierContent("1000"));
    auto u = StartUnlocker();
    // Three is the length of the queue, one past its last index. CurrentSkin then stays on the
    // last skin, D, and GetSkin refuses without charging.
    u->CurrentState()->skinsUnlocked = 3;
    EXPECT_TRUE(u->AllSkinsUnlocked());
    EXPECT_EQ(PathOf(u->CurrentSkin()), "Skins/D");
    EXPECT_FALSE(ResultOf(u->GetSkin()));
    EXPECT_EQ(Balance(), "1000");
}

TEST_F(SupplierFixture, UnlockerWithAnEmptyQueueAnswersTheEmptyLink) {
    auto content = SupplierContent();
    // Takes the place of the unlocker config from SupplierContent. It gives no incrementStep, so
    // the default step applies, and ten of those must fill the bar for the last check to hold.
    Put(content,
        {"Configs/Unlocker", platform::AssetKind::DataAsset, "Qorvane.SkinManager.ProgressiveSkinUnlockerConfig",
         R"({"collection": )" + PathObject("Collections/Extra") + "}"});
    // Makes E a default skin like A, so it is not queued and the collection leaves the queue
    // empty.
    Put(content, {"Skins/E", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.Skin", SkinJson(true)});
    Boot(content);
    auto u = StartUnlocker();
    ASSERT_TRUE(u->SkinQueue().empty());
    // The link itself is not null, only empty, so callers can use the result without a null check.
    ASSERT_TRUE(u->CurrentSkin());
    EXPECT_TRUE(u->CurrentSkin()->IsEmpty());
    EXPECT_TRUE(u->AllSkinsUnlocked());
    for (int i = 0; i < 10; ++i) u->IncrementProgress();
    u->MarkNewSkinAsSeen();  // no crash
    // The count goes up even with nothing in the queue, so it can exceed the queue's length.
    EXPECT_EQ(u->CurrentState()->skinsUnlocked, 1);
}

}  // namespace
}  // namespace skintest
