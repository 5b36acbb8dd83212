/*
 * Checks price and reward links against fake assets in a small catalog, then the JSON that links
 * take inside a saved record. The Prices fixture registers the types, adds the assets and preloads
 * those labelled Prewarm; links to these settle their promises within the call, while a path that
 * is not loaded needs Frame() first. The SavedLinks tests use no catalog and work on a ShopState
 * through Json.
 */
#include <gtest/gtest.h>

#include "AssetLayerFixture.h"
#include "LinkTestTypes.h"
#include "assets/links/PriceLink.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/save/Json.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"

using namespace vantor::core;
using namespace linktest;
using platform::LogLevel;

namespace {

// A saved record holding links, as state records of the game do.
struct ShopState {
    static constexpr std::string_view kTypeName = "Test.ShopState";
    static constexpr std::string_view kModuleName = "Test";
    std::shared_ptr<PriceLink> price;
    // Declared as the base type, so the saved text needs a "$type" to tell which link class to
    // create; the members of a concrete link type are written without one.
    std::shared_ptr<Link> anyLink;
    std::shared_ptr<RewardLink> reward;
    std::shared_ptr<SpriteLink> icon;
    BigNumber balance;
};

// Uses the default registry, because the Json calls below are given none. The order of the Field
// calls is the order of the keys in the expected text, so moving one changes the output. Both
// SavedLinks tests call this, so it has to stand being repeated in one process.
void RegisterShopState() {
    RegisterLinkTypes();
    platform::json::RegisterRecord<ShopState>(platform::reflect::TypeRegistry::Default())
        .Field("price", &ShopState::price)
        .Field("anyLink", &ShopState::anyLink)
        .Field("reward", &ShopState::reward)
        .Field("icon", &ShopState::icon)
        .Field("balance", &ShopState::balance);
}

struct Prices : AssetLayerFixture {
    Prices() {
        RegisterTestTypes(registry);
        Add("Prices/Gold", platform::AssetKind::DataAsset, R"({"funds": 10})", {"Prewarm"}, "Test.FakePrice");
        // Has no label, so Preload passes it by; the Pending check in PayThroughThePrice depends
        // on that.
        Add("Prices/Later", platform::AssetKind::DataAsset, R"({"funds": 10})", {}, "Test.FakePrice");
        Add("Configs/Rewards/Coins", platform::AssetKind::DataAsset, "{}", {"Prewarm"}, "Test.FakeReward");
        // Loaded, but neither a price nor a reward: the tests use it for links that lead to the
        // wrong kind of asset.
        Add("Configs/Chest", platform::AssetKind::DataAsset, "{}", {"Prewarm"}, "Test.Chest");
        Preload("Prewarm");
    }
};

TEST_F(Prices, PayThroughThePrice) {
    auto gold = Link::Create<PriceLink>("Prices/Gold");
    gold->amount = BigNumber(4);
    EXPECT_TRUE(gold->CanAfford());
    EXPECT_EQ(gold->GetPriceString(), "4 gold");
    // The discount reaches the asset but the fake still takes the full 4, so funds go 10, 6, 2
    // over the two payments.
    EXPECT_TRUE(ResultOf(gold->Pay(0.5f)));
    EXPECT_TRUE(ResultOf(gold->Pay()));
    EXPECT_FALSE(ResultOf(gold->Pay()));  // 2 left, 4 asked: not paid, not failed
    EXPECT_TRUE(ResultOf(gold->Refund(0.25f)));
    auto price = std::dynamic_pointer_cast<FakePrice>(gold->Value());
    // The refused third payment is listed too, and Pay() without an argument arrives as a discount
    // of 0.
    EXPECT_EQ(price->calls, (std::vector<std::string>{"Pay 4 0.500000", "Pay 4 0.000000", "Pay 4 0.000000",
                                                       "Refund 4 0.250000"}));

    // A price that is not preloaded is loaded first.
    auto later = Link::Create<PriceLink>("Prices/Later");
    later->amount = BigNumber(3);
    auto paid = later->Pay();
    EXPECT_EQ(paid->CurrentState(), PromiseState::Pending);
    Frame();
    EXPECT_TRUE(ResultOf(paid));
}

TEST_F(Prices, MissingPricesAnswerFalse) {
    auto empty = Link::CreateNull<PriceLink>();
    // A null link settles without a frame. The load failure becomes an answer of false plus an
    // Info entry, not a rejection, so a caller need not handle an error to learn that nothing was
    // paid.
    auto paid = empty->Pay();
    ASSERT_EQ(paid->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(ResultOf(paid));
    EXPECT_EQ(Count(LogLevel::Info, "Cannot load price null: Link doesn't have any value: null"), 1u);

    auto missing = Link::Create<PriceLink>("Prices/None");
    auto notPaid = missing->Pay();
    Frame();
    EXPECT_EQ(notPaid->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(ResultOf(notPaid));
    EXPECT_EQ(Count(LogLevel::Info, "Cannot load price Prices/None: Cannot load value from link: Prices/None"), 1u);

    // An asset that is no price: nothing to pay with.
    auto chest = Link::Create<PriceLink>("Configs/Chest");
    EXPECT_FALSE(ResultOf(chest->Pay()));
    EXPECT_FALSE(chest->CanAfford());
    EXPECT_EQ(chest->GetPriceString(), "");
    EXPECT_EQ(chest->Icon(), nullptr);
    EXPECT_FALSE(ResultOf(chest->Refund(0)));
}

TEST_F(Prices, CloneKeepsThePathAndTakesTheAmount) {
    auto gold = Link::Create<PriceLink>("Prices/Gold");
    gold->amount = BigNumber(4);
    auto clone = gold->CloneWithAmount(BigNumber(9));
    EXPECT_EQ(clone->GetPath(), "Prices/Gold");
    EXPECT_EQ(clone->amount, BigNumber(9));
    EXPECT_EQ(gold->amount, BigNumber(4));
    // Equality looks at the path and not at the amount: 9 and 4 still compare equal. The next line
    // compares pointers and shows that the clone is an object of its own.
    EXPECT_TRUE(Link::AreEqual(clone, gold));
    EXPECT_NE(clone, gold);
}

TEST_F(Prices, RewardsGrantOrRejectWithTheLoadError) {
    auto coins = Link::Create<RewardLink>("Configs/Rewards/Coins");
    auto granted = coins->AddReward();
    EXPECT_EQ(granted->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(std::dynamic_pointer_cast<FakeReward>(coins->Value())->granted, 1);

    // Unlike a price, a reward has no false to answer with, so the load error itself reaches the
    // caller through the rejected promise.
    auto empty = Link::CreateNull<RewardLink>()->AddReward();
    EXPECT_EQ(FailureText(empty), "Link doesn't have any value: null");
    EXPECT_EQ(FailureKind(empty), platform::ErrorKind::NotFound);
    auto missing = Link::Create<RewardLink>("Configs/Rewards/None")->AddReward();
    Frame();
    EXPECT_EQ(FailureText(missing), "Cannot load value from link: Configs/Rewards/None");
    // The chest is preloaded, so the rejection is there without a frame.
    auto notReward = Link::Create<RewardLink>("Configs/Chest")->AddReward();
    EXPECT_EQ(notReward->CurrentState(), PromiseState::Rejected);
}

TEST(SavedLinks, WrittenAndReadAsTheSaveStoresThem) {
    RegisterShopState();
    ShopState state;
    state.price = Link::Create<PriceLink>("Prices/Gold");
    state.price->amount = BigNumber(100) + 5;
    auto holder = Link::Create<PriceLink>("Prices/Gems");
    state.anyLink = holder;
    state.reward = Link::CreateNull<RewardLink>();
    // The icon was left null and is missing from the text, whereas the null reward link is written
    // with the string "null" as its path. Amounts are stored as decimal strings, here 100 + 5 as
    // "105".
    const std::string text = Json::Serialize(state);
    EXPECT_EQ(text,
              R"({"price":{"Path":"Prices/Gold","amount":{"stringValue":"105"}},)"
              R"("anyLink":{"$type":"Vantor.Core.PriceLink, Vantor.Core","Path":"Prices/Gems","amount":{"stringValue":"0"}},)"
              R"("reward":{"Path":"null"},"balance":{"stringValue":"0"}})");

    // Varies the input from what Serialize writes: amount stands before Path, anyLink has no
    // amount and so reads as 0, and a JSON null and an empty string both give an empty link.
    auto read = Json::Deserialize<ShopState>(
        R"({"price":{"amount":{"stringValue":"42"},"Path":"Prices/Gold"},)"
        R"("anyLink":{"$type":"Vantor.Core.PriceLink, Vantor.Core","Path":"Prices/Gems"},)"
        R"("reward":{"Path":null},"icon":{"Path":""},"balance":{"stringValue":"12a"}})");
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->price);
    EXPECT_EQ(read->price->GetPath(), "Prices/Gold");
    EXPECT_EQ(read->price->amount, BigNumber(42));
    auto polymorphic = std::dynamic_pointer_cast<PriceLink>(read->anyLink);
    ASSERT_TRUE(polymorphic);
    EXPECT_TRUE(Link::AreEqual(polymorphic, holder));
    EXPECT_EQ(polymorphic->amount, BigNumber(0));
    ASSERT_TRUE(read->reward);
    EXPECT_TRUE(read->reward->IsEmpty());
    EXPECT_EQ(read->reward->GetPath(), "null");
    ASSERT_TRUE(read->icon);
    EXPECT_TRUE(read->icon->IsEmpty());
    // The capture starts after Deserialize and still sees the message, so "12a" is parsed when the
    // balance is first used, not while the record is read. It then counts as 0 and is reported
    // once; the sum over the levels leaves open which level that is.
    platform::ScopedLogCapture log;
    EXPECT_EQ(read->balance, BigNumber(0));
    EXPECT_EQ(log->Count(platform::LogLevel::Error) + log->Count(platform::LogLevel::Warning) +
                  log->Count(platform::LogLevel::Info) + log->Count(platform::LogLevel::Exception),
              1u);
    EXPECT_TRUE(log->Messages().front().find("Cannot parse big int 12a") != std::string::npos);
}

TEST(SavedLinks, ReadingResetsTheLink) {
    platform::ScopedLogCapture log;
    RegisterShopState();
    ShopState state;
    state.price = Link::CreateNull<PriceLink>();
    auto rejected = state.price->Load();
    ASSERT_EQ(rejected->CurrentState(), PromiseState::Rejected);
    ASSERT_TRUE(Json::Pupulate(state, R"({"price":{"Path":"Prices/Gold"}})"));
    // A new record object or the same one refilled: either way the old failure is gone.
    EXPECT_EQ(state.price->GetPath(), "Prices/Gold");
    // Compares promise pointers: a link that kept its finished load would hand out the same
    // rejected promise again. Holding on to the old promise also keeps its address from being
    // reused by the new one.
    EXPECT_NE(state.price->Load(), rejected);
}

}  // namespace
