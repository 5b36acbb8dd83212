// The skin manager's rules: the first start, obtaining and equipping, random skins, the data
// errors it reports, and its record in the real save.
#include <gtest/gtest.h>

#include <set>

#include "SkinFixture.h"

namespace skintest {
namespace {

using Info = SkinInfo;

TEST_F(SkinFixture, FirstStartPurchasesAndEquipsEveryDefaultSkin) {
    UseContent(StandardContent());
    EventLog events;
    auto init = Start("Configs/Skins", [&](SkinManager& m) { events.Watch(m); });
    ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(events.lines.empty());  // the init changes states without announcing them
    EXPECT_TRUE(AllErrors().empty()) << AllErrors().front();

    const std::vector<std::pair<std::string, Info>> expected = {
        {"A", {true, true, false}},   {"B", {false, false, false}}, {"C", {false, false, true}},
        {"D", {false, false, false}}, {"E", {false, false, false}}, {"F", {true, true, false}},
        {"T1", {true, true, false}},  {"T2", {false, false, false}},
    };
    for (const auto& [name, info] : expected) EXPECT_EQ(manager->GetSkinInfo(S(name)), info) << name;
    // One entry per registered skin, made in owner and collection order.
    ASSERT_EQ(manager->State()->skins.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(manager->State()->skins[i]->skin->GetPath(), "Skins/" + expected[i].first);

    // Two default skins of one owner are both equipped; the first in list order counts.
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/A");
    EXPECT_EQ(PathOf(manager->GetEquippedSkin()), "Skins/A");  // no owner: the first configured one
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Trail"))), "Skins/T1");
    ASSERT_EQ(manager->GetOwners().size(), 2u);
    EXPECT_EQ(manager->GetOwners()[0]->GetPath(), "Owners/Piece");
    EXPECT_EQ(manager->GetOwners()[1]->GetPath(), "Owners/Trail");

    // Equipping clears the other skins of the same owner only.
    manager->EquipSkin(S("F"));
    EXPECT_EQ(manager->GetSkinInfo(S("A")), Info(true, false, false));
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/F");
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Trail"))), "Skins/T1");
    EXPECT_EQ(events.lines, std::vector<std::string>{"equipped Skins/F Owners/Piece"});
}

TEST_F(SkinFixture, ObtainingUnlocksThenEquipsAndAnswersOnce) {
    UseContent(StandardContent());
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    EventLog events;
    events.Watch(*manager);

    // A hidden skin: made visible, purchased, announced, then equipped.
    std::vector<std::string> seenWhenResolved;
    auto obtained = manager->ObtainSkin(S("C"));
    obtained->Done([&](bool) { seenWhenResolved = events.lines; });
    EXPECT_TRUE(ResultOf(obtained));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"unlocked Skins/C Owners/Piece p1 e0 h0",
                                                       "equipped Skins/C Owners/Piece"}));
    EXPECT_EQ(seenWhenResolved, events.lines);  // continuations run after every step
    EXPECT_EQ(manager->GetSkinInfo(S("C")), Info(true, true, false));
    EXPECT_EQ(manager->GetSkinInfo(S("A")), Info(true, false, false));
    EXPECT_EQ(manager->GetSkinInfo(S("F")), Info(true, false, false));
    EXPECT_EQ(manager->GetSkinInfo(S("T1")), Info(true, true, false));

    // Already purchased: false, nothing raised.
    events.lines.clear();
    EXPECT_FALSE(ResultOf(manager->ObtainSkin(S("C"))));
    EXPECT_FALSE(ResultOf(manager->ObtainSkin(S("A"))));
    EXPECT_TRUE(events.lines.empty());

    // Equip: refused for a skin not purchased; repeated for the equipped one.
    manager->EquipSkin(S("B"));
    EXPECT_TRUE(events.lines.empty());
    manager->EquipSkin(S("C"));
    manager->EquipSkin(S("C"));
    EXPECT_EQ(events.lines.size(), 2u);
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/C");

    // Visibility: only ever cleared; a skin without an entry is left alone.
    manager->SetSkinVisible(S("Loose"));
    EXPECT_EQ(manager->State()->skins.size(), 8u);
}

TEST_F(SkinFixture, UnregisteredSkinsGetNeutralAnswers) {
    UseContent(StandardContent());
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    EventLog events;
    events.Watch(*manager);
    const char* message = "Skin is not registered. Should belong to a skin collection with an owner!";

    for (const auto& skin : {S("Loose"), S("Missing"), std::shared_ptr<SkinLink>()}) {
        EXPECT_FALSE(ResultOf(manager->ObtainSkin(skin)));
        manager->EquipSkin(skin);
        EXPECT_EQ(manager->GetSkinInfo(skin), Info(false, false, false));
    }
    EXPECT_EQ(Errors(message), 9u);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(manager->State()->skins.size(), 8u);  // no entry was made for them
}

TEST_F(SkinFixture, RandomSkinsComeFromWhatIsLeftWithoutOwnSupplier) {
    UseContent(StandardContent());
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    EventLog events;
    events.Watch(*manager);

    // Main: A is purchased, D has a supplier of its own, so B and C remain, in some order.
    std::set<std::string> rolled;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(manager->IsRandomSkinAvailable(C("Main")));
        events.lines.clear();
        auto roll = manager->ObtainRandomSkin(C("Main"));
        ASSERT_EQ(roll->CurrentState(), PromiseState::Resolved) << FailureText(roll);
        const std::string skin = PathOf(ResultOf(roll));
        rolled.insert(skin);
        EXPECT_EQ(events.lines, (std::vector<std::string>{"random " + skin, "unlocked " + skin + " Owners/Piece p1 e0 h0",
                                                           "equipped " + skin + " Owners/Piece"}));
    }
    EXPECT_EQ(rolled, (std::set<std::string>{"Skins/B", "Skins/C"}));

    EXPECT_FALSE(manager->IsRandomSkinAvailable(C("Main")));
    events.lines.clear();
    auto none = manager->ObtainRandomSkin(C("Main"));
    ASSERT_EQ(none->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(FailureText(none), "No available skins left");
    EXPECT_EQ(FailureKind(none), platform::ErrorKind::Generic);
    EXPECT_EQ(manager->GetSkinInfo(S("D")), Info(false, false, false));

    // No supplier: refused before anything is rolled, even with skins left.
    EXPECT_TRUE(manager->IsRandomSkinAvailable(C("Extra")));
    auto refused = manager->ObtainRandomSkin(C("Extra"));
    EXPECT_EQ(FailureText(refused), "Supplier for skin collection not specified. Cannot obtain!");
    EXPECT_EQ(FailureKind(refused), platform::ErrorKind::InvalidOperation);
    EXPECT_EQ(manager->GetSkinInfo(S("E")), Info(false, false, false));
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(SkinFixture, AnOwnerListedTwiceRejectsTheInit) {
    auto content = StandardContent();
    Put(content, {"Configs/Skins", platform::AssetKind::DataAsset, "Qorvane.SkinManager.SkinManagerConfig",
                  ConfigJson({"Owners/Piece", "Owners/Trail", "Owners/Piece"})});
    UseContent(content);
    auto init = Start();
    ASSERT_EQ(init->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(FailureText(init), "Same owner is added twice! Owners-Piece");
}

TEST_F(SkinFixture, DataFaultsAreLoggedAndTheInitGoesOn) {
    auto content = StandardContent();
    const char* skin = "Qorvane.SharedData.Skins.Skin";
    Put(content, {"Skins/NoView", platform::AssetKind::DataAsset, skin, SkinJson(false, false, "null", "null")});
    Put(content, {"Skins/P1", platform::AssetKind::DataAsset, skin, SkinJson()});
    Put(content, {"Collections/Plain", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinCollection",
                  CollectionJson({"Skins/P1", "Skins/NoView"}, "null")});
    Put(content, {"Owners/Plain", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinOwner",
                  OwnerJson({"Collections/Plain"})});
    Put(content, {"Configs/Skins", platform::AssetKind::DataAsset, "Qorvane.SkinManager.SkinManagerConfig",
                  ConfigJson({"Owners/Piece", "Owners/Plain"})});
    UseContent(content);
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(AllErrors(), (std::vector<std::string>{"Skin Skins/NoView doesn't have view link assigned!",
                                                     "Default skin for owner Owners/Plain is missing!"}));
    EXPECT_EQ(manager->GetEquippedSkin(O("Plain")), nullptr);
    // The owner's skins are registered all the same.
    EXPECT_TRUE(ResultOf(manager->ObtainSkin(S("P1"))));
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Plain"))), "Skins/P1");
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/A");
}

TEST_F(SkinFixture, WithoutOwnersTheEquippedSkinIsTheEmptyLink) {
    auto content = StandardContent();
    Put(content, {"Configs/Skins", platform::AssetKind::DataAsset, "Qorvane.SkinManager.SkinManagerConfig", ConfigJson({})});
    UseContent(content);
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    auto skin = manager->GetEquippedSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->IsEmpty());
    EXPECT_TRUE(manager->GetOwners().empty());
    EXPECT_TRUE(manager->State()->skins.empty());

    // No config asset at all: the same, with an error.
    StopManager();
    ASSERT_EQ(Start("Configs/None")->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(manager->GetEquippedSkin()->IsEmpty());
    EXPECT_EQ(Errors("SkinManagerConfig not found"), 1u);
}

TEST_F(SkinFixture, TheRecordIsSavedUnderItsFullNameAndReadBack) {
    UseContent(StandardContent());
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    ASSERT_TRUE(ResultOf(manager->ObtainSkin(S("B"))));
    Quit();

    const auto saved = SavedState();
    ASSERT_FALSE(saved.is_null());
    ASSERT_EQ(saved["skins"].size(), 8u);
    const auto& b = saved["skins"][1];
    std::vector<std::string> keys;
    for (auto it = b.begin(); it != b.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"skin", "purchased", "equipped", "hidden"}));
    EXPECT_EQ(b["skin"]["Path"], "Skins/B");
    EXPECT_EQ(b["purchased"], true);
    EXPECT_EQ(b["equipped"], true);
    EXPECT_EQ(saved["skins"][0]["equipped"], false);  // A lost its place to B

    // The next start keeps the equipped non-default skin and announces nothing.
    EventLog events;
    ASSERT_EQ(Start("Configs/Skins", [&](SkinManager& m) { events.Watch(m); })->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/B");
    EXPECT_EQ(manager->GetSkinInfo(S("A")), Info(true, false, false));
    EXPECT_EQ(manager->GetSkinInfo(S("C")), Info(false, false, true));
    EXPECT_EQ(manager->State()->skins.size(), 8u);
}

TEST_F(SkinFixture, EntriesOfRemovedSkinsAreDroppedAndTheDefaultComesBack) {
    UseContent(StandardContent());
    ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
    ASSERT_TRUE(ResultOf(manager->ObtainSkin(S("B"))));
    ASSERT_TRUE(ResultOf(manager->ObtainSkin(S("E"))));  // now the piece wears E
    Quit();

    // An update deletes skin E and stops listing collection Extra (F) under the piece.
    auto content = StandardContent();
    Remove(content, "Skins/E");
    Put(content, {"Owners/Piece", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.SkinOwner",
                  OwnerJson({"Collections/Main"})});
    UseContent(content);
    EventLog events;
    ASSERT_EQ(Start("Configs/Skins", [&](SkinManager& m) { events.Watch(m); })->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(events.lines.empty());
    // No equipped entry was left: the first default skin is purchased and equipped again.
    EXPECT_EQ(PathOf(manager->GetEquippedSkin(O("Piece"))), "Skins/A");
    EXPECT_EQ(manager->GetSkinInfo(S("B")), Info(true, false, false));
    std::vector<std::string> paths;
    for (const auto& entry : manager->State()->skins) paths.push_back(entry->skin->GetPath());
    EXPECT_EQ(paths, (std::vector<std::string>{"Skins/A", "Skins/B", "Skins/C", "Skins/D", "Skins/T1", "Skins/T2"}));

    // And they are gone from the next save.
    Quit();
    EXPECT_EQ(SavedState()["skins"].size(), 6u);
}

}  // namespace
}  // namespace skintest
