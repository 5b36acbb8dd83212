// The chest room and the loot box on the shipped window templates: the room's threshold and presets,
// opening chests for keys (once, with the key given back when a grant fails), the rewards it shows,
// its buttons and the answer to a click without keys, keys for an ad; the loot box's milestones,
// its window's answer and the reward window.
#include <gtest/gtest.h>

#include "economy/rewards/Rewards.h"
#include "game/chests/ChestSystem.h"
#include "game/chests/ChestView.h"
#include "game/chests/ChestsWindow.h"
#include "game/lootbox/LootBoxHandler.h"
#include "game/lootbox/LootBoxWindow.h"
#include "game/lootbox/RewardWindow.h"
#include "platform/assets/DataAsset.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "economy/core/EconomyLookups.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/skins/SkinManager.h"
#include "platform/json/RecordBuilder.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/services/ads/FakeAds.h"

namespace {

using hudtest::HudFixture;
using qorvane::hypercasual::behaviours::ChestSystem;
using qorvane::hypercasual::behaviours::LootBoxHandler;
using qorvane::hypercasual::ui::ChestsWindow;
using qorvane::hypercasual::ui::ChestView;
using qorvane::hypercasual::ui::LootBoxWindow;
using qorvane::hypercasual::ui::RewardWindow;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;
using vantor::core::RewardLink;

// A reward whose availability the test sets and whose grants the test settles.
class ScriptedReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    // The asset Rewards/Scripted is added under this type name, so the two strings have to stay
    // equal.
    static constexpr std::string_view kTypeName = "Tests.ScriptedReward";
    static constexpr std::string_view kModuleName = "Tests";
    // Read at each IsAvailable call, so a test can change it in the middle of a visit.
    bool available = true;
    int grants = 0;
    // The promise of the latest grant, null until the first one. Each AddReward replaces it, so a
    // test has to fetch it again after reopening a chest.
    PromisePtr<> pending;
    bool IsAvailable() override { return available; }
    std::string GetDescription() override { return "scripted"; }
    BigNumber GetAmount() override { return BigNumber(1); }
    // The returned promise stays pending until the test resolves or rejects it, which holds a
    // chest in the state between key taken and reward granted.
    IPromisePtr<> AddReward(platform::Vector3) override {
        ++grants;
        pending = Promise<>::Create();
        return pending;
    }
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return nullptr; }
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }
};

// Rewarded ads answer as the test says.
struct ScriptedAds : hudtest::FakeAds {
    bool answer = true;
    std::vector<std::string> placements;
    // Answers with a promise that is already resolved, so no frame has to pass for the ad. The
    // placement is recorded first, and a missing one is stored as an empty string.
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool) override {
        placements.push_back(placement.value_or(""));
        return Promise<bool>::Resolved(answer);
    }
};

// The amount goes into the JSON as it is, without escaping, so it has to be a plain number such as
// "10".
std::string CoinsReward(const std::string& amount) {
    return R"({"source":{"Path":"Funds/Coins"},"amount":{"stringValue":")" + amount + R"("}})";
}

struct ChestRoom : HudFixture {
    std::shared_ptr<ScriptedAds> scriptedAds = std::make_shared<ScriptedAds>();
    ChestSystem* chests = nullptr;

    // The order of the set-up matters: the test's reward type is registered before an asset uses
    // it, the assets are added before they are preloaded, and the lookups are installed before the
    // chest system is created.
    ChestRoom() {
        auto& registry = economytest::Registry();
        // The registry is shared between tests, so the type is registered by the first fixture and
        // skipped by the later ones.
        if (!registry.IsRegistered<ScriptedReward>())
            platform::json::RegisterRecord<ScriptedReward>(registry)
                .Base<platform::DataAsset>()
                .Interface<vantor::core::IReward>();
        // The label in the last argument is what PreloadAll uses below to find this asset and the
        // rewards.
        AddData("Funds/Keys", economytest::Currency("0", "0", ""), "Qorvane.Core.SharedData.Funds.FundsSource",
                {"ChestTest"});
        // A to E pay the same 10 coins and are told apart by path. Best, Fallback, Two and One pay
        // 100, 5, 2 and 1, so the coin balance alone shows which of those was granted.
        for (const char* name : {"A", "B", "C", "D", "E"})
            AddData(std::string("Rewards/") + name, CoinsReward("10"), FundsRewardType(), {"ChestTest"});
        AddData("Rewards/Best", CoinsReward("100"), FundsRewardType(), {"ChestTest"});
        AddData("Rewards/Fallback", CoinsReward("5"), FundsRewardType(), {"ChestTest"});
        AddData("Rewards/Two", CoinsReward("2"), FundsRewardType(), {"ChestTest"});
        AddData("Rewards/One", CoinsReward("1"), FundsRewardType(), {"ChestTest"});
        AddData("Rewards/Scripted", "{}", "Tests.ScriptedReward", {"ChestTest"});
        // The shell's assets were preloaded by the base; these come under a label of their own.
        auto loaded = vantor::core::AssetCache::PreloadAll("ChestTest");
        // At most five frames, so that a load that never finishes fails the check below instead of
        // hanging the test.
        for (int i = 0; i < 5 && loaded->CurrentState() == PromiseState::Pending; ++i) Frame();
        EXPECT_EQ(loaded->CurrentState(), PromiseState::Resolved);

        qorvane::hypercasual::ShellLookups::Hooks shell;
        // The hooks capture this and read the members at the time of the call, so they are valid
        // only while the fixture lives.
        shell.timer = [this]() -> vantor::core::ITimer* { return timer; };
        shell.game = [this]() -> qorvane::core::IHyperCasualGame* { return game.get(); };
        shell.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        shell.ads = [this]() -> std::shared_ptr<qorvane::core::IAdsWrapper> { return scriptedAds; };
        shell.collector = [this]() -> std::shared_ptr<qorvane::core::IFundsCollector> { return collector; };
        qorvane::hypercasual::ShellLookups::Install(std::move(shell));

        chests = platform::GameObject::Create("ChestSystem")->AddComponent<ChestSystem>();
        chests->keys = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Keys");
        chests->fallbackReward = Reward("Fallback");
        chests->windowsManager = manager;
        // Six chests per preset, one per view of the window.
        chests->presets = {Preset({"A", "B", "C", "D", "E", "Best"}, 5), Preset({"B", "A", "C", "D", "E", "A"}),
                           Preset({"C", "A", "B", "D", "E", "A"})};
        // Chest 0 is A, B or C in the presets and E in the fallback, so its path tells which
        // preset a visit used. Only the first preset marks a best chest, at index 5.
        chests->fallbackPreset = Preset({"E", "D", "C", "B", "A", "A"});
    }
    static std::string FundsRewardType() { return "Qorvane.Core.SharedData.Funds.FundsReward"; }
    static std::shared_ptr<RewardLink> Reward(const std::string& name) {
        return vantor::core::Link::Create<RewardLink>("Rewards/" + name);
    }
    // best is a zero-based index. The default of -1 matches no chest, so none is marked.
    static ChestSystem::ChestsPreset Preset(std::vector<std::string> names, int best = -1) {
        ChestSystem::ChestsPreset preset;
        for (size_t i = 0; i < names.size(); ++i) preset.possibleRewards.push_back({Reward(names[i]), int(i) == best});
        return preset;
    }
    std::shared_ptr<qorvane::core::IFundsSource> KeySource() { return Source("Funds/Keys"); }
    // Takes the whole balance before adding, so the result is exactly keys, whatever the test or
    // the opened chests left behind.
    void SetKeys(int keys) {
        auto source = KeySource();
        source->Take(source->Amount().Value());
        source->Add(BigNumber(keys));
    }
    std::string Keys() { return Balance(KeySource()); }
    // Makes a new link on each call and relies on it reaching the same asset object that the
    // chests grant. The result is null if the asset has another type.
    std::shared_ptr<ScriptedReward> Scripted() {
        return std::dynamic_pointer_cast<ScriptedReward>(Reward("Scripted")->Value());
    }
    // A visit: the step's promise, with the window shown.
    IPromisePtr<> Visit() {
        auto visit = chests->Handle();
        Settle();
        return visit;
    }
    ChestsWindow* Room() { return Fetch<ChestsWindow>(); }
    // The handler writes to a local string by reference, so the promise must be settled before it
    // is passed in. A resolved one gives "(not rejected)".
    static std::string Failure(const IPromisePtr<>& promise) {
        std::string message = "(not rejected)";
        promise->Catch([&message](const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                message = error.what();
            }
        });
        return message;
    }
};

TEST_F(ChestRoom, TheRoomOpensFromTheThresholdAndTheStepWaitsForItsWindow) {
    SetKeys(2);
    // Handle is called directly, not through Visit, to show that below the threshold of three keys
    // the step is resolved at once, before any frame has run.
    auto skipped = chests->Handle();
    EXPECT_EQ(skipped->CurrentState(), PromiseState::Resolved);
    Settle();
    EXPECT_FALSE(Shown<ChestsWindow>());

    SetKeys(3);
    auto visit = Visit();
    ASSERT_TRUE(Shown<ChestsWindow>());
    // The preset counter moves when the room opens, not when it closes: the window is still up
    // here and the step is still pending.
    EXPECT_EQ(chests->State()->currentPreset, 1);
    EXPECT_EQ(visit->CurrentState(), PromiseState::Pending);
    Room()->Hide();
    Settle();
    EXPECT_EQ(visit->CurrentState(), PromiseState::Resolved);
}

TEST_F(ChestRoom, VisitsUseThePresetsInOrderThenTheFallbackForGood) {
    // Three visits take the three presets. The fourth and fifth both start with E, the first chest
    // of the fallback.
    const std::vector<std::string> firstChest = {"Rewards/A", "Rewards/B", "Rewards/C", "Rewards/E", "Rewards/E"};
    for (size_t visit = 0; visit < firstChest.size(); ++visit) {
        SetKeys(3);
        Visit();
        EXPECT_EQ(chests->GetChests().at(0).reward->GetPath(), firstChest[visit]) << "visit " << visit + 1;
        // The window has to be closed before the next visit, because closing it is what ends the
        // current one.
        Room()->Hide();
        Settle();
    }
    // The counter goes on past the three presets and does not wrap, which is why the first preset
    // does not come round again.
    EXPECT_EQ(chests->State()->currentPreset, 5);
}

TEST_F(ChestRoom, OpeningTakesOneKeyGrantsOnceAndRefusesAgainOrWithoutKeys) {
    SetKeys(3);
    Visit();
    auto opened = chests->OpenChest(0, {});
    EXPECT_EQ(opened->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Keys(), "2");
    EXPECT_EQ(Coins(), "10");
    // A refused second opening costs nothing: the key count of 2 still pays for chests 1 and 2
    // below and then reaches exactly 0.
    EXPECT_EQ(Failure(chests->OpenChest(0, {})), "Already rewarded");
    chests->OpenChest(1, {});
    chests->OpenChest(2, {});
    EXPECT_EQ(Keys(), "0");
    EXPECT_EQ(Failure(chests->OpenChest(3, {})), "No keys left");
    // Three chests of 10 coins each. Neither the repeated opening nor the one without a key added
    // any.
    EXPECT_EQ(Coins(), "30");
    EXPECT_EQ(chests->ClosedChestsLeft(), 3);
}

TEST_F(ChestRoom, AChestWhoseGrantRunsOpensOnceAndAFailedGrantGivesTheKeyBack) {
    chests->presets = {Preset({"Scripted", "A", "A", "A", "A", "A"})};
    SetKeys(3);
    Visit();
    auto first = chests->OpenChest(0, {});
    // The first grant is still pending here, so the chest is closed to a second opening from the
    // moment its grant starts, not from its end.
    EXPECT_EQ(Failure(chests->OpenChest(0, {})), "Already rewarded");
    EXPECT_EQ(Scripted()->grants, 1);
    // The key is taken when the opening starts, before the outcome of the grant is known.
    EXPECT_EQ(Keys(), "2");
    Scripted()->pending->Reject(std::make_exception_ptr(platform::Exception("grant failed")));
    EXPECT_EQ(Failure(first), "grant failed");
    // The failed grant returns the key, from 2 to 3, and leaves the chest closed so that it can be
    // tried again.
    EXPECT_EQ(Keys(), "3");
    EXPECT_FALSE(chests->IsRewarded(0));

    auto again = chests->OpenChest(0, {});
    // The retry created a new pending promise, so this resolves the second grant. The first was
    // already rejected.
    Scripted()->pending->Resolve();
    EXPECT_EQ(again->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(chests->IsRewarded(0));
    EXPECT_EQ(Keys(), "2");
}

TEST_F(ChestRoom, AnUnavailableRewardIsShownAndGrantedAsTheFallbackAndStaysSoOnceOpened) {
    chests->presets = {Preset({"Scripted", "A", "A", "A", "A", "A"})};
    // Set before the visit, so the room shows the fallback from the start.
    Scripted()->available = false;
    SetKeys(3);
    Visit();
    EXPECT_EQ(chests->GetReward(0)->GetPath(), "Rewards/Fallback");
    // No chest is marked best: every chest that falls back counts as best.
    EXPECT_TRUE(chests->GetChests().at(0).isBest);
    EXPECT_FALSE(chests->GetChests().at(1).isBest);
    chests->OpenChest(0, {});
    // The 5 coins come from the fallback, and the scripted reward was never asked to grant.
    EXPECT_EQ(Coins(), "5");
    EXPECT_EQ(Scripted()->grants, 0);
    Scripted()->available = true;
    // The reward becomes available again, but the chest has been opened, so it goes on showing
    // what it gave.
    EXPECT_EQ(chests->GetReward(0)->GetPath(), "Rewards/Fallback");
}

TEST_F(ChestRoom, TheButtonsFollowTheKeysAndTheClosedChests) {
    struct Case {
        int keys;
        int opened;
        bool drawer, earn, close;
        std::string label;
    };
    // With a key left and closed chests, the key drawer shows and the room cannot be closed.
    // Without keys, the ad button and the close button take its place. With all six open, two
    // spare keys keep the drawer, the room can be closed and the label changes to continue.
    const std::vector<Case> cases = {
        {1, 4, true, false, false, "no_thanks"},
        {0, 4, false, true, true, "no_thanks"},
        {2, 6, true, false, true, "continue"},
    };
    for (const Case& c : cases) {
        // Three keys are needed to get into the room at all. The number the case needs is set once
        // the window is up.
        SetKeys(3);
        Visit();
        ChestsWindow* room = Room();
        ASSERT_NE(room, nullptr);
        // Each opening spends one key, so the first case starts with 4 + 1 = 5 keys and ends with
        // the 1 it is about.
        SetKeys(c.opened + c.keys);
        for (int i = 0; i < c.opened; ++i) chests->OpenChest(i, {});
        // The chests were opened through the system and not by clicks on their views, so the
        // window is refreshed explicitly before its buttons are read.
        room->UpdateChests();
        const std::string where = std::to_string(c.keys) + " keys, " + std::to_string(c.opened) + " opened";
        EXPECT_EQ(room->keysDrawer->gameObject()->activeSelf(), c.drawer) << where;
        EXPECT_EQ(Active(room->earnKeysButton), c.earn) << where;
        EXPECT_EQ(room->closeButton->gameObject()->activeSelf(), c.close) << where;
        EXPECT_EQ(room->skipText.Value()->Text(), c.label) << where;
        room->Hide();
        Settle();
    }
}

TEST_F(ChestRoom, ClickingAChestOpensItForAKeyAndWithoutKeysAnswersWithTheErrorSound) {
    SetKeys(3);
    Visit();
    ChestsWindow* room = Room();
    ASSERT_NE(room, nullptr);
    // View 5 belongs to the best chest of the first preset, which is why the click pays 100 coins.
    ChestView* view = room->chests.at(5).Get();
    ASSERT_NE(view, nullptr);
    view->Click();
    EXPECT_TRUE(view->IsOpening());
    view->Click();  // a second click while it opens does nothing
    // Opening takes time. Half a second is enough for the view to finish and show the chest as
    // opened.
    Seconds(0.5f);
    EXPECT_FALSE(view->IsOpening());
    EXPECT_TRUE(view->GetValue().opened);
    // One key of three is gone, so the second click did not pay for another opening.
    EXPECT_EQ(Keys(), "2");
    EXPECT_EQ(Coins(), "100");

    SetKeys(0);
    room->UpdateChests();
    // Drops the sounds of the first opening, so that the single entry expected below belongs to
    // the click without keys.
    sound->played.clear();
    room->chests.at(0)->Click();
    Seconds(0.5f);
    // The error sound plays at half volume.
    ASSERT_EQ(sound->played.size(), 1u);
    EXPECT_EQ(sound->played.back().path, room->errorSound->GetPath());
    EXPECT_FLOAT_EQ(sound->played.back().volume, 0.5f);
    EXPECT_FALSE(chests->IsRewarded(0));
    // The tooltip was asked of the windows manager (which has no tooltip canvas here).
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Tooltip canvas is missing on WindowsManager"));
}

TEST_F(ChestRoom, KeysForAnAdAreGrantedOnlyWhenTheAdWasWatched) {
    SetKeys(3);
    Visit();
    // The keys are removed after the room has opened, since it would not open with fewer than
    // three.
    SetKeys(0);
    ChestsWindow* room = Room();
    room->UpdateChests();
    scriptedAds->answer = false;
    // Asks the system directly to see the message of the rejection. The click below goes the same
    // way through the button.
    EXPECT_EQ(Failure(chests->EarnKeysForAd()), "Reward wasn't received");
    Click(room->earnKeysButton);
    // After a refused ad the button has to accept clicks again, or the player could not try
    // another one.
    EXPECT_TRUE(room->earnKeysButton.Interactable());
    EXPECT_EQ(Keys(), "0");

    scriptedAds->answer = true;
    Click(room->earnKeysButton);
    // A watched ad gives three keys. With keys in hand the button for earning them disappears.
    EXPECT_EQ(Keys(), "3");
    EXPECT_EQ(scriptedAds->placements.back(), "get_chest_keys");
    EXPECT_FALSE(Active(room->earnKeysButton));
}

// Records the quest steps it is asked to count.
class CountingTracker : public vantor::core::Module, public qorvane::progresstracker::IProgressTracker {
public:
    // One entry for each call, as the id and the amount: "open_all_chests +1".
    std::vector<std::string> quests;
    platform::Event<std::exception_ptr>& OnClaimError() override { return claimError; }
    platform::Event<const qorvane::progresstracker::AchievementData&>& OnAchievementUpdated() override {
        return achievement;
    }
    platform::Event<const qorvane::progresstracker::QuestData&>& OnQuestUpdated() override { return quest; }
    // The queries answer with null, empty or -1 values, because the chest test reads nothing but
    // the recorded quest steps.
    IPromisePtr<qorvane::progresstracker::AchievementSequence> GetAchievements() override { return nullptr; }
    IPromisePtr<qorvane::progresstracker::QuestSequence> GetQuests() override { return nullptr; }
    IPromisePtr<> IncrementAchievement(const std::string&, int) override { return Promise<>::Resolved(); }
    // Records the step before it answers, and the answer is already resolved, so the test can
    // check the list straight after opening a chest.
    IPromisePtr<> IncrementQuest(const std::string& id, int amount) override {
        quests.push_back(id + " +" + std::to_string(amount));
        return Promise<>::Resolved();
    }
    IPromisePtr<> ClaimAchievementReward(const std::string&) override { return Promise<>::Resolved(); }
    IPromisePtr<> ClaimQuestReward(const std::string&) override { return Promise<>::Resolved(); }
    qorvane::progresstracker::ProgressItemStatus GetQuestStatus(const std::string&) override { return {}; }
    const qorvane::progresstracker::QuestConfig* GetQuestConfig(const std::string&) const override { return nullptr; }
    qorvane::progresstracker::QuestData* FindQuestData(const std::string&) override { return nullptr; }
    const qorvane::progresstracker::AchievementConfig* GetAchievementConfig(const std::string&) const override {
        return nullptr;
    }
    std::chrono::seconds GetQuestCooldown(const std::string&) override { return {}; }
    qorvane::progresstracker::ProgressItemStatus GetAchievementStatus(const std::string&) override { return {}; }
    void RefreshCredits() override {}
    std::pair<int, int> GetQuestProgress(const std::string&) override { return {-1, -1}; }
    std::tuple<int, int, int> GetAchievementProgress(const std::string&) override { return {-1, -1, -1}; }
    bool IsAnyRewardAvailable(bool&) override { return false; }
    vantor::core::IStatefulEvent<bool>& IsAppLive() override { return live; }

private:
    // The accessors above return references to these events, so they are members that live as long
    // as the tracker.
    platform::Event<std::exception_ptr> claimError;
    platform::Event<const qorvane::progresstracker::AchievementData&> achievement;
    platform::Event<const qorvane::progresstracker::QuestData&> quest;
    vantor::core::StatefulEvent<bool> live{true};
};

TEST_F(ChestRoom, TheAllChestsQuestIsCountedOnceWhenTheLastChestOfAVisitOpensAndOnlyWhenAsked) {
    auto tracker = std::make_shared<CountingTracker>();
    chests->tracker = tracker;
    chests->incrementQuestOnAllChestsOpen = true;
    SetKeys(3);
    Visit();
    // Six chests cost six keys. The seventh is left over, so the refusal checked below comes from
    // the opened chest and not from a lack of keys.
    SetKeys(7);
    for (int i = 0; i < 5; ++i) chests->OpenChest(i, {});
    // Five of six chests are open and nothing is counted yet: the step belongs to the last one.
    EXPECT_TRUE(tracker->quests.empty());
    chests->OpenChest(5, {});
    EXPECT_EQ(tracker->quests, std::vector<std::string>{"open_all_chests +1"});
    EXPECT_EQ(Failure(chests->OpenChest(5, {})), "Already rewarded");
    Room()->Hide();
    Settle();

    chests->incrementQuestOnAllChestsOpen = false;
    // Again enough keys for all six chests, so the missing count can be due to nothing but the
    // switch.
    SetKeys(6);
    Visit();
    for (int i = 0; i < 6; ++i) chests->OpenChest(i, {});
    EXPECT_EQ(chests->ClosedChestsLeft(), 0);
    // The one entry is still that of the first visit, which also shows that the refused opening of
    // chest 5 added none.
    EXPECT_EQ(tracker->quests.size(), 1u);
}

// A skin as a chest's reward, with the skin manager that owns it ready to the reward.
struct SkinChests : ChestRoom {
    // Stands in for the application: the modules put in its ready list are those that the skin
    // reward can find.
    adstest::ModulesApp app;
    std::shared_ptr<qorvane::skinmanager::SkinManager> skins;
    SkinChests() {
        const std::string skin = R"({"view": {"Path": "Views/Skins/Any"}})";
        // Plain is the default skin and Prize is not, so Prize is still there to be won when the
        // test starts.
        AddData("Skins/Plain", R"({"isDefault": true, "view": {"Path": "Views/Skins/Any"}})",
                "Qorvane.SharedData.Skins.Skin", {"SkinChests"});
        AddData("Skins/Prize", skin, "Qorvane.SharedData.Skins.Skin", {"SkinChests"});
        // The assets refer to each other by path: the manager's configuration names an owner, the
        // owner a collection, and the collection the two skins. The reward names Prize directly.
        AddData("Collections/All", R"({"skins": [{"Path": "Skins/Plain"}, {"Path": "Skins/Prize"}]})",
                "Qorvane.SharedData.Skins.SkinCollection", {"SkinChests"});
        AddData("Owners/Piece", R"({"collections": [{"Path": "Collections/All"}]})",
                "Qorvane.SharedData.Skins.SkinOwner", {"SkinChests"});
        AddData("Configs/Skins", R"({"owners": [{"Path": "Owners/Piece"}]})", "Qorvane.SkinManager.SkinManagerConfig",
                {"SkinChests"});
        AddData("Rewards/Skin", R"({"skin": {"Path": "Skins/Prize"}})", "Qorvane.SkinManager.SkinReward",
                {"SkinChests"});
        // A label of their own, because the base constructor has already preloaded the ChestTest
        // assets.
        auto loaded = vantor::core::AssetCache::PreloadAll("SkinChests");
        for (int i = 0; i < 5 && loaded->CurrentState() == PromiseState::Pending; ++i) Frame();
        EXPECT_EQ(loaded->CurrentState(), PromiseState::Resolved);
        skins = std::make_shared<qorvane::skinmanager::SkinManager>(
            vantor::core::Link::Create<vantor::core::ModuleConfigAssetLink>("Configs/Skins"));
        // The storage is set before Init, so the manager has it from the start of its
        // initialisation.
        skins->SetStorage(storage.get());
        EXPECT_EQ(skins->Init()->CurrentState(), PromiseState::Resolved);
        app.ready = {skins};
        // The first hook leads lookups to the app, and with it to the skin manager. The other
        // three are left empty.
        qorvane::core::EconomyLookups::Install({[this] { return static_cast<vantor::core::IApp*>(&app); }, {}, {}, {}});
        // Two equal presets replace those of the base, because the test makes two visits and needs
        // the skin in chest 0 both times.
        chests->presets = {Preset({"Skin", "A", "A", "A", "A", "A"}, 0), Preset({"Skin", "A", "A", "A", "A", "A"}, 0)};
    }
    // The lookup goes first, so that nothing can reach the app while it is being torn down. The
    // manager is then unloaded while the storage, a member of the base, still exists.
    ~SkinChests() override {
        qorvane::core::EconomyLookups::Reset();
        skins->Unload();
    }
    // The first element of the skin information tells whether the skin is owned.
    bool Owned() {
        return std::get<0>(
            skins->GetSkinInfo(vantor::core::Link::Create<qorvane::shareddata::skins::SkinLink>("Skins/Prize")));
    }
};

TEST_F(SkinChests, ASkinChestGrantsItsSkinAndOnceOwnedShowsAndGrantsTheFallback) {
    SetKeys(3);
    Visit();
    EXPECT_EQ(chests->GetReward(0)->GetPath(), "Rewards/Skin");
    EXPECT_TRUE(chests->GetChests().at(0).isBest);
    EXPECT_EQ(chests->OpenChest(0, {})->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(Owned());
    // No coins, so the skin itself was granted and not the fallback.
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(chests->GetReward(0)->GetPath(), "Rewards/Skin");  // an opened chest keeps its reward
    Room()->Hide();
    Settle();

    // The next visit: the owned skin is shown and granted as the fallback (the best prize shown is
    // still the skin, so the chest is no longer marked best).
    SetKeys(3);
    Visit();
    EXPECT_EQ(chests->GetReward(0)->GetPath(), "Rewards/Fallback");
    EXPECT_FALSE(chests->GetChests().at(0).isBest);
    EXPECT_EQ(chests->OpenChest(0, {})->CurrentState(), PromiseState::Resolved);
    // The 5 coins of the fallback, where granting the skin again would have left the balance at 0.
    EXPECT_EQ(Coins(), "5");
}

// Builds on the chest fixture for its rewards, its scripted ads and its windows manager. The chest
// system exists here too, but these tests do not use it.
struct LootBoxes : ChestRoom {
    LootBoxHandler* handler = nullptr;
    LootBoxes() {
        handler = platform::GameObject::Create("LootBoxHandler")->AddComponent<LootBoxHandler>();
        handler->windowsManager = manager;
    }
    // Counts one completion and returns the promise of the step, which stays pending while an
    // offer or a reward window is open.
    IPromisePtr<> Complete() {
        auto step = handler->Handle();
        Settle();
        return step;
    }
};

TEST_F(LootBoxes, TheFirstBoxOfTheMilestoneIsOfferedOnceAndAnOpenedBoxCreditsItsCoins) {
    // Both boxes belong to completion 2. Their amounts, 2 and 100, show that the first in the list
    // is the one offered.
    handler->lootBoxes = {{Reward("Two"), 2}, {Reward("Best"), 2}};
    // The first completion matches no box, so the step goes straight on.
    EXPECT_EQ(Complete()->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(Shown<LootBoxWindow>());

    auto step = Complete();
    ASSERT_TRUE(Shown<LootBoxWindow>());
    scriptedAds->answer = false;
    Click(Fetch<LootBoxWindow>()->openButton);
    Settle();
    // An ad that was not watched leaves the offer open, so the player can click again.
    EXPECT_TRUE(Shown<LootBoxWindow>());
    scriptedAds->answer = true;
    Click(Fetch<LootBoxWindow>()->openButton);
    Settle();
    EXPECT_EQ(scriptedAds->placements.back(), "loot_box");
    ASSERT_TRUE(Shown<RewardWindow>());
    RewardWindow* window = Fetch<RewardWindow>();
    EXPECT_TRUE(window->rewardAmount.SceneObject()->activeSelf());
    // The coins are there while the reward window is still showing. The step itself waits until
    // that window is hidden.
    EXPECT_EQ(Coins(), "2");
    EXPECT_EQ(step->CurrentState(), PromiseState::Pending);
    window->Hide();
    Settle();
    EXPECT_EQ(step->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(handler->State()->counter, 2);
    // The third completion brings nothing: the second box for completion 2 is passed over, not
    // kept for later.
    EXPECT_EQ(Complete()->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(Shown<LootBoxWindow>());
}

TEST_F(LootBoxes, ClosingTheOfferGoesOnWithoutARewardAndAnAmountOfOneHidesTheLabel) {
    // One box for each of the first two completions, so the first can be declined and the second
    // opened.
    handler->lootBoxes = {{Reward("One"), 1}, {Reward("One"), 2}};
    auto declined = Complete();
    ASSERT_TRUE(Shown<LootBoxWindow>());
    Fetch<LootBoxWindow>()->closeButton->onClick.Raise();
    Settle();
    EXPECT_EQ(declined->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(Shown<RewardWindow>());
    // Declining the offer ends the step without a grant.
    EXPECT_EQ(Coins(), "0");

    Complete();
    Click(Fetch<LootBoxWindow>()->openButton);
    Settle();
    ASSERT_TRUE(Shown<RewardWindow>());
    // An amount of 1 hides the label, while the 2 coins of the test before left it visible.
    EXPECT_FALSE(Fetch<RewardWindow>()->rewardAmount.SceneObject()->activeSelf());
    EXPECT_EQ(Coins(), "1");
}

TEST_F(LootBoxes, ARewardOfAnotherKindIsGrantedWhenItsWindowShows) {
    handler->lootBoxes = {{Reward("Scripted"), 1}};
    Complete();
    Click(Fetch<LootBoxWindow>()->openButton);
    Settle();
    ASSERT_TRUE(Shown<RewardWindow>());
    // The grant was asked for once, and its promise is still pending, so the window does not wait
    // for the grant to finish.
    EXPECT_EQ(Scripted()->grants, 1);
}

}  // namespace
