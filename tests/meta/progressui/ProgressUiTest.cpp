// The progress window, its rows, the quest rows' ad button, the completion toast and the badge,
// read from the shipped templates and driven over a tracker whose data the test sets.
#include <gtest/gtest.h>

#include "economy/core/EconomyLookups.h"
#include "assets/boot/AssetsLayer.h"
#include "economy/boot/EconomyLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "meta/boot/MetaLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "services/boot/ServicesLayer.h"
#include "ui/boot/UiLayer.h"
#include "meta/progress/NotificationWindow.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/progress/ProgressUiTypes.h"
#include "meta/progress/ProgressViews.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "services/ads/IAdsWrapper.h"
#include "services/offerwall/IOfferWall.h"
#include "tests/meta/webservice/WebServiceFakes.h"
#include "tests/services/backend/BackendTestSupport.h"
#include "tests/ui/ContentFiles.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/lists/ElementSet.h"
#include "ui/pools/AppLookups.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/toolkit/DiscreteProgressBar.h"
#include "ui/widgets/AsyncButton.h"

namespace {

namespace pt = qorvane::progresstracker;
using pt::ProgressItemStatus;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// A tracker over data the test holds: quests and achievements with their configs; claims and
// increments recorded; RefreshCredits counted.
class HeldTracker : public vantor::core::Module, public pt::IProgressTracker {
public:
    // Configs and records are matched by id, not by position. A record without a config is skipped
    // in the lists and reported as Obsolete.
    std::vector<pt::QuestConfig> questConfigs;
    std::vector<pt::AchievementConfig> achievementConfigs;
    // Rows receive pointers into these vectors. Add every item before opening the window, since a
    // later push_back may move the elements and leave the rows with dangling pointers.
    std::vector<pt::QuestData> quests;
    std::vector<pt::AchievementData> achievements;
    // Increments and claims in the order they were made, each as the method's name, the id and,
    // for increments, the amount.
    std::vector<std::string> calls;
    int refreshes = 0;
    // Has to be set before a quest's status is asked for; calling an empty std::function throws.
    // The fixture points it at its own clock.
    std::function<int64_t()> now;
    vantor::core::StatefulEvent<bool> live{false};
    platform::Event<std::exception_ptr> claimError;
    platform::Event<const pt::AchievementData&> achievementUpdated;
    platform::Event<const pt::QuestData&> questUpdated;

    platform::Event<std::exception_ptr>& OnClaimError() override { return claimError; }
    platform::Event<const pt::AchievementData&>& OnAchievementUpdated() override { return achievementUpdated; }
    platform::Event<const pt::QuestData&>& OnQuestUpdated() override { return questUpdated; }
    IPromisePtr<pt::AchievementSequence> GetAchievements() override {
        // The sequence holds a function, not finished rows, so the rows are built from the vectors
        // when it is run and show what the test has changed by then. Each claim callback keeps its
        // own copy of the id.
        return Promise<pt::AchievementSequence>::Resolved(pt::AchievementSequence([this] {
            std::vector<pt::AchievementSequence::Entry> rows;
            for (auto& data : achievements)
                if (auto* config = GetAchievementConfig(data.id))
                    rows.push_back({config, &data, [this, id = data.id] { return ClaimAchievementReward(id); }});
            return rows;
        }));
    }
    IPromisePtr<pt::QuestSequence> GetQuests() override {
        return Promise<pt::QuestSequence>::Resolved(pt::QuestSequence([this] {
            std::vector<pt::QuestSequence::Entry> rows;
            for (auto& data : quests)
                if (auto* config = GetQuestConfig(data.id))
                    rows.push_back({config, &data, [this, id = data.id] { return ClaimQuestReward(id); }});
            return rows;
        }));
    }
    // Recorded only; unlike IncrementQuest it leaves the data as it is.
    IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override {
        calls.push_back("IncrementAchievement " + id + " " + std::to_string(amount));
        return Promise<>::Resolved();
    }
    IPromisePtr<> IncrementQuest(const std::string& id, int amount) override {
        calls.push_back("IncrementQuest " + id + " " + std::to_string(amount));
        // Adds without stopping at the target and raises no update event, so a test that needs the
        // event has to raise it.
        if (auto* data = FindQuestData(id)) data->progress += amount;
        return Promise<>::Resolved();
    }
    IPromisePtr<> ClaimAchievementReward(const std::string& id) override {
        calls.push_back("ClaimAchievementReward " + id);
        return Promise<>::Resolved();
    }
    // Resolves at once but does not mark the reward as claimed. A test that wants the item paid
    // sets rewardClaimed itself.
    IPromisePtr<> ClaimQuestReward(const std::string& id) override {
        calls.push_back("ClaimQuestReward " + id);
        return Promise<>::Resolved();
    }
    ProgressItemStatus GetQuestStatus(const std::string& id) override {
        auto* data = FindQuestData(id);
        auto* config = GetQuestConfig(id);
        // The rules come from the real QuestData::GetStatus, so rows are tested against the same
        // status logic as in the game, including its comparison with the current time.
        return data && config ? data->GetStatus(*config, now()) : ProgressItemStatus::Obsolete;
    }
    const pt::QuestConfig* GetQuestConfig(const std::string& id) const override {
        for (auto& c : questConfigs)
            if (c.id == id) return &c;
        return nullptr;
    }
    pt::QuestData* FindQuestData(const std::string& id) override {
        for (auto& d : quests)
            if (d.id == id) return &d;
        return nullptr;
    }
    const pt::AchievementConfig* GetAchievementConfig(const std::string& id) const override {
        for (auto& c : achievementConfigs)
            if (c.id == id) return &c;
        return nullptr;
    }
    // Fixed at zero, so a countdown shown by a row cannot come from here; it has to follow from
    // the record's unlockTimestamp.
    std::chrono::seconds GetQuestCooldown(const std::string&) override { return std::chrono::seconds(0); }
    ProgressItemStatus GetAchievementStatus(const std::string& id) override {
        for (auto& d : achievements)
            if (d.id == id)
                if (auto* config = GetAchievementConfig(id)) return d.GetStatus(*config);
        return ProgressItemStatus::Obsolete;
    }
    void RefreshCredits() override { ++refreshes; }
    std::pair<int, int> GetQuestProgress(const std::string&) override { return {-1, -1}; }
    std::tuple<int, int, int> GetAchievementProgress(const std::string&) override { return {-1, -1, -1}; }
    bool IsAnyRewardAvailable(bool& isQuest) override {
        // Quests are looked at before achievements, so with both claimable isQuest is true. When
        // nothing is claimable, isQuest keeps whatever value the caller gave it.
        for (auto& q : quests)
            if (GetQuestStatus(q.id) == ProgressItemStatus::Completed) return isQuest = true;
        for (auto& a : achievements)
            if (GetAchievementStatus(a.id) == ProgressItemStatus::Completed) {
                isQuest = false;
                return true;
            }
        return false;
    }
    vantor::core::IStatefulEvent<bool>& IsAppLive() override { return live; }

    // Adds the config and its record together. The default unlock of 0 lies far in the past of the
    // test's clock, so the quest is not on cooldown. The reward is 7 throughout, which the row and
    // toast checks expect.
    void AddQuest(const std::string& id, int target, int progress, int64_t unlock = 0) {
        pt::QuestConfig config;
        config.id = id;
        config.titleKey = "#quest_" + id;
        config.targetAmount = target;
        config.reward = 7;
        questConfigs.push_back(config);
        pt::QuestData data;
        data.id = id;
        data.progress = progress;
        data.unlockTimestamp = unlock;
        quests.push_back(data);
    }
    void AddAchievement(const std::string& id, std::vector<int> targets, int progress) {
        pt::AchievementConfig config;
        config.id = id;
        config.titleKey = "#achievement_" + id;
        // Drops whatever steps a new config starts with, so that targets alone decides how many
        // there are.
        config.steps.clear();
        for (int t : targets) config.steps.push_back({.reward = 3, .targetAmount = t});
        achievementConfigs.push_back(config);
        pt::AchievementData data;
        data.id = id;
        // The record gets one step whatever the number of targets, like a player who is still on
        // the first step.
        data.steps = {{false, progress}};
        achievements.push_back(data);
    }
};

// Its being present in the app is what matters to the window; the wall itself shows nothing.
class FakeOfferWall : public vantor::core::Module, public qorvane::core::IOfferWall {
public:
    PlainEvent closed, opened;
    vantor::core::StatefulEvent<bool> available{true};
    PlainEvent& OnWallClosed() override { return closed; }
    PlainEvent& OnWallOpened() override { return opened; }
    bool Show() override { return true; }
    vantor::core::IStatefulEvent<bool>& IsOfferAvailable() override { return available; }
};

class ScriptedAds : public vantor::core::Module, public qorvane::core::IAdsWrapper {
public:
    // One promise per requested ad, in order of request. The test settles them itself, and the
    // size tells how many ads were really started.
    std::vector<vantor::core::PromisePtr<bool>> pending;
    void SetAdsRemoved(std::function<bool()>) override {}
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>&, bool) override {
        pending.push_back(Promise<bool>::Create());
        return pending.back();
    }
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>&) override { return Promise<>::Resolved(); }
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

struct ProgressUiTest : wintest::WindowsFixture {
    backendtest::ModulesApp app;
    std::shared_ptr<HeldTracker> tracker = std::make_shared<HeldTracker>();
    // Unix seconds, used for quest status and cooldowns. The separate realtime below is what the
    // window measures its credit refreshes with, so a test can move one without the other.
    int64_t now = 1'000'000;
    double realtime = 100;
    platform::Event<int64_t> tick;
    pt::ProgressTrackerWindow* window = nullptr;

    ProgressUiTest() {
        // Types are registered before the templates are loaded, because the reader looks up the
        // components named in the files in this registry.
        auto& registry = platform::reflect::TypeRegistry::Default();
        vantor::core::RegisterUiFrameworkTypes(registry);
        vantor::utils::ui::RegisterStandardWindowTypes();
        platform::RegisterPlatformLayer(registry);
        vantor::core::RegisterKernelLayer(registry);
        vantor::core::RegisterAssetsLayer(registry);
        vantor::core::RegisterUiLayer(registry);
        qorvane::core::RegisterEconomyLayer(registry);
        qorvane::core::RegisterServicesLayer(registry);
        qorvane::core::RegisterMetaLayer(registry);
        tracker->now = [this] { return now; };
        // The aliasing constructor with an empty owner gives a shared_ptr that points at the
        // manager but does not own it. The app can use it like any module and will not delete it.
        app.windows = std::shared_ptr<vantor::core::IModule>(std::shared_ptr<void>(), manager);
        // Gives the rows their app, clock and second ticks. These lookups are global and the
        // lambdas capture this, so the destructor has to remove them.
        qorvane::core::EconomyLookups::Install(
            {[this] { return static_cast<vantor::core::IApp*>(&app); }, [this] { return now; },
             [this](std::function<void(int64_t)> h) { return tick.Subscribe(std::move(h)); },
             [this](platform::SubscriptionToken t) { return tick.Unsubscribe(t); }});
        vantor::core::AppLookups::Hooks hooks;
        // Runs the action at once whatever state is asked for, so nothing in these tests waits for
        // the app to reach one.
        hooks.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        vantor::core::AppLookups::Install(std::move(hooks));
        Load("game/windows/progress_tracker_window.json", "Windows/ProgressTrackerWindow");
        Load("game/windows/notification_window.json", "Windows/NotificationWindow");
        Template<vantor::utils::ui::PopUpWindow>(false, false);
        Init();
    }
    ~ProgressUiTest() override {
        // Runs before the members are destroyed, so neither the toast nor the global lookups are
        // left calling into a fixture that is gone.
        pt::NotificationWindow::Unload();
        qorvane::core::EconomyLookups::Reset();
        vantor::core::AppLookups::Reset();
    }
    void Load(const std::string& file, const std::string& address) {
        // Compared again at the end, so the check is about errors logged while reading this file
        // and not about earlier ones.
        const size_t errorsBefore = log->Count(platform::LogLevel::Error);
        auto document = uitest::ReadContentJson(file);
        // A fatal assertion needs a function that returns void and leaves only that function. This
        // is one reason the loading is not written out in the constructor.
        ASSERT_TRUE(document) << file;
        platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), address);
        platform::GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
        // The order matters: objects are created first, then their fields are read, and activation
        // comes last, so components wake up with their fields already filled.
        reader.ReadFields();
        reader.Activate();
        ASSERT_TRUE(root);
        templates[address] = root->GetComponent<vantor::core::Window>();
        EXPECT_TRUE(templates[address]) << address;
        EXPECT_EQ(log->Count(platform::LogLevel::Error), errorsBefore) << file;
    }
    pt::ProgressTrackerWindow* Open() {
        // The app and the time source are put in once, before the window is first shown. Later
        // calls reuse the same window, so its memory of the last tab and the last refresh carries
        // over.
        if (!window) {
            window = Fetch<pt::ProgressTrackerWindow>();
            if (!window) return nullptr;
            window->app = &app;
            window->realtime = [this] { return realtime; };
        }
        manager->Show<pt::ProgressTrackerWindow, pt::ProgressTrackerPtr>(tracker);
        Settle();
        return window;
    }
    template <typename W>
    bool Shown() {
        W* found = Fetch<W>();
        return found && found->IsShown();
    }
    template <typename V>
    std::vector<V*> Rows(pt::TabPanel* panel) {
        return panel->ElementSet()->GetActiveElements<V>();
    }
    static bool PageShown(pt::TabPanel* panel) {
        // A closed page is told by its alpha, not by activeSelf: it stays active and is merely
        // transparent.
        return panel->gameObject()->GetComponent<platform::ui::CanvasGroup>()->alpha() == 1.0f;
    }
    void Tick(int64_t second) {
        // The clock is moved before the event is raised, so listeners that ask for the time during
        // the tick see the new second.
        now = second;
        tick.Raise(second);
    }
};

TEST_F(ProgressUiTest, TheWindowOpensOnTheClaimablePageAndRefreshesCreditsAtMostEveryFiveSeconds) {
    tracker->AddQuest("multiply_funds", 5, 5);
    tracker->AddQuest("open_all_chests", 5, 2);
    tracker->AddAchievement("complete_level", {10}, 10);
    ASSERT_TRUE(Open());
    // A quest and an achievement are both claimable here, and the quests page comes first.
    EXPECT_TRUE(PageShown(window->questsPanel.Get()));
    EXPECT_FALSE(PageShown(window->achievementsPanel.Get()));
    auto rows = Rows<pt::QuestView>(window->questsPanel.Get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Status(), ProgressItemStatus::Completed);
    EXPECT_EQ(rows[1]->progressText.Text(), "2/5");
    EXPECT_EQ(rows[1]->reward.Text(), "7");
    EXPECT_TRUE(rows[0]->claimButton->gameObject()->activeSelf());  // shown only while Completed
    EXPECT_FALSE(rows[1]->claimButton->gameObject()->activeSelf());
    rows[0]->claimButton->OnClick();
    EXPECT_EQ(tracker->calls, std::vector<std::string>{"ClaimQuestReward multiply_funds"});
    EXPECT_EQ(tracker->refreshes, 1);

    window->Hide();
    Settle();
    // 104 against the refresh at 100 is less than five seconds, so reopening does not ask for the
    // credits again.
    realtime += 4;
    // Nothing claimable: the page open last time.
    tracker->quests[0].rewardClaimed = true;
    tracker->achievements[0].steps[0].rewardClaimed = true;
    Open();
    EXPECT_EQ(tracker->refreshes, 1);
    EXPECT_TRUE(PageShown(window->questsPanel.Get()));
    window->Hide();
    Settle();
    // 106 is six seconds after the last refresh but two after the last opening. The limit
    // therefore counts from the refresh; an opening that was skipped does not push it back.
    realtime += 2;
    Open();
    EXPECT_EQ(tracker->refreshes, 2);
}

TEST_F(ProgressUiTest, OfferWallButtonsShowOnlyWithTheirModules) {
    tracker->AddAchievement("complete_level", {10, 20}, 3);
    Open();
    // No custom offer wall: its tab stays hidden.
    EXPECT_FALSE(window->offerWallPanel->openButton.SceneObject()->activeSelf());
    EXPECT_TRUE(window->questsPanel->openButton.SceneObject()->activeSelf());
    EXPECT_FALSE(window->externalOfferWallButton->activeSelf());  // no outside offer wall either
    app.AddReady(std::make_shared<FakeOfferWall>());
    // Opening a tab makes the window look for the module again, so an offer wall that became ready
    // after the window opened is still picked up.
    window->OpenTab(window->questsPanel.Get());
    EXPECT_TRUE(window->externalOfferWallButton->activeSelf());
    window->OpenTab(window->offerWallPanel.Get());  // a page without the flag
    EXPECT_FALSE(window->externalOfferWallButton->activeSelf());
}

TEST_F(ProgressUiTest, AchievementRowsShowTheirStepsOnlyWithMoreThanOne) {
    tracker->AddAchievement("single", {10}, 4);
    tracker->AddAchievement("stepped", {10, 20, 30}, 4);
    Open();
    auto rows = Rows<pt::AchievementView>(window->achievementsPanel.Get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->discreteProgressBar->gameObject()->activeSelf());
    EXPECT_TRUE(rows[1]->discreteProgressBar->gameObject()->activeSelf());
    EXPECT_EQ(rows[1]->progressText.Text(), "4/10");
    // The bar and the text describe the current step, 4 of 10, and not the three steps together.
    EXPECT_FLOAT_EQ(rows[1]->progressBar->fillAmount(), 0.4f);
}

TEST_F(ProgressUiTest, AQuestOnCooldownCountsDownAndThenTakesItsNormalLook) {
    // Two seconds from the unlock, the quest goes through 00:02, 00:01 and 00:00 and turns Active
    // on the third tick, one second after the unlock time.
    tracker->AddQuest("daily", 5, 0, now + 2);
    Open();
    window->OpenTab(window->questsPanel.Get());
    auto* row = Rows<pt::QuestView>(window->questsPanel.Get()).at(0);
    EXPECT_EQ(row->Status(), ProgressItemStatus::OnCooldown);
    EXPECT_EQ(row->cooldownText.Text(), "00:02");
    EXPECT_TRUE(row->cooldownText.SceneObject()->activeSelf());
    Tick(now + 1);
    EXPECT_EQ(row->cooldownText.Text(), "00:01");
    Tick(now + 1);  // at the unlock second it still counts as cooldown
    EXPECT_EQ(row->cooldownText.Text(), "00:00");
    Tick(now + 1);
    EXPECT_EQ(row->Status(), ProgressItemStatus::Active);
    EXPECT_FALSE(row->cooldownText.SceneObject()->activeSelf());
    // The row stops listening once its cooldown is over, so it costs nothing per second until the
    // next one.
    EXPECT_FALSE(row->ListeningToTicks());
}

TEST_F(ProgressUiTest, TheAdButtonShowsForActiveQuestsAndIgnoresClicksWhileAnAdRuns) {
    auto ads = std::make_shared<ScriptedAds>();
    // The ad and tracker modules have to be ready before the buttons start, which happens in the
    // frames after the window opens.
    app.AddReady(ads);
    app.AddReady(tracker);
    tracker->AddQuest("active", 5, 1);
    tracker->AddQuest("done", 5, 5);
    Open();
    window->OpenTab(window->questsPanel.Get());
    Frames(2);  // the buttons start
    auto rows = Rows<pt::QuestView>(window->questsPanel.Get());
    ASSERT_EQ(rows.size(), 2u);
    // The argument true includes inactive objects; without it the hidden button of the completed
    // quest would not be found.
    auto* activeButton = rows[0]->GetComponentInChildren<pt::CompleteQuestForAdButton>(true);
    auto* doneButton = rows[1]->GetComponentInChildren<pt::CompleteQuestForAdButton>(true);
    ASSERT_TRUE(activeButton && doneButton);
    EXPECT_TRUE(activeButton->gameObject()->activeSelf());
    EXPECT_FALSE(doneButton->gameObject()->activeSelf());
    activeButton->OnClick();
    // The first ad is still pending, so this click must not request another: two rewards for one
    // press would follow.
    activeButton->OnClick();
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->pending[0]->Resolve(true);
    EXPECT_EQ(tracker->calls, std::vector<std::string>{"IncrementQuest active 1"});
    // The tracker here raises no event on an increment, so the new text shows that the row is
    // refreshed once the button's own increment finishes.
    EXPECT_EQ(rows[0]->progressText.Text(), "2/5");
    EXPECT_FALSE(activeButton->IsWatchingAd());
    // A refused ad changes nothing and frees the button.
    activeButton->OnClick();
    // The button could start a second ad because the first had ended. Refusing it adds no call to
    // the one already recorded.
    ads->pending[1]->Resolve(false);
    EXPECT_EQ(tracker->calls.size(), 1u);
    EXPECT_FALSE(activeButton->IsWatchingAd());
}

TEST_F(ProgressUiTest, AClaimErrorShowsTheGenericErrorAndUpdatesRefreshTheListsWhileHidden) {
    tracker->AddQuest("q1", 5, 1);
    Open();
    tracker->claimError.Raise(std::make_exception_ptr(platform::Exception("409")));
    Settle();
    auto* popUp = Fetch<vantor::utils::ui::PopUpWindow>();
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->IsShown());
    // The pop-up gets a general text key; the "409" from the exception is not shown to the player.
    EXPECT_EQ(popUp->Arguments, "generic_error");
    popUp->Hide();
    window->OpenTab(window->questsPanel.Get());
    window->Hide();
    Settle();
    tracker->quests[0].progress = 4;
    // Raised while the window is hidden, and the row is read without reopening it. The window
    // therefore keeps its subscription to updates after Hide.
    tracker->questUpdated.Raise(tracker->quests[0]);
    EXPECT_EQ(Rows<pt::QuestView>(window->questsPanel.Get()).at(0)->progressText.Text(), "4/5");
}

TEST_F(ProgressUiTest, TheToastShowsCompletedItemsAndItsClickOpensTheWindowOnlyThroughTheGate) {
    auto client = std::make_shared<webtest::RecordingClient>();
    // Both modules are ready before the notifications are registered, so the toast's listener
    // finds a tracker to subscribe to.
    app.AddReady(client);
    app.AddReady(tracker);
    tracker->AddQuest("q1", 5, 4);
    pt::RegisterProgressNotifications(&app);
    tracker->questUpdated.Raise(tracker->quests[0]);  // still Active: no toast
    Settle();
    EXPECT_FALSE(Shown<pt::NotificationWindow>());
    tracker->quests[0].progress = 5;
    tracker->questUpdated.Raise(tracker->quests[0]);
    Frames(2);
    auto* toast = Fetch<pt::NotificationWindow>();
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->IsShown());
    EXPECT_TRUE(toast->questTitle->activeSelf());
    EXPECT_FALSE(toast->achievementTitle->activeSelf());
    EXPECT_EQ(toast->rewardText.Text(), "7");
    // A click while the gate fails only closes.
    client->gate = false;
    toast->viewButton.SceneObject()->GetComponent<platform::ui::Button>()->onClick.Raise();
    Settle();
    EXPECT_FALSE(toast->IsShown());
    EXPECT_FALSE(Shown<pt::ProgressTrackerWindow>());
    // It hides by itself after its stay (2.5 s of real time in the template).
    tracker->questUpdated.Raise(tracker->quests[0]);
    Frames(2);
    EXPECT_TRUE(toast->IsShown());
    Frames(30);
    EXPECT_FALSE(toast->IsShown());
    // Through the gate the click opens the progress window with the tracker.
    client->gate = true;
    // The same completed quest brings up the toast again. Updates are not remembered, so each one
    // raised for a Completed item shows it.
    tracker->questUpdated.Raise(tracker->quests[0]);
    Frames(2);
    toast->viewButton.SceneObject()->GetComponent<platform::ui::Button>()->onClick.Raise();
    Settle();
    auto* progress = Fetch<pt::ProgressTrackerWindow>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->IsShown());
    // The window receives the tracker itself as its argument, the same shared object and not a
    // copy.
    EXPECT_EQ(progress->Arguments, tracker);
}

TEST_F(ProgressUiTest, TheBadgeIsVisibleWhileAnythingIsClaimable) {
    app.AddReady(tracker);
    tracker->AddAchievement("complete_level", {10}, 9);
    auto* badge = platform::GameObject::Create("Badge")->AddComponent<pt::ProgressNotificator>();
    // The badge checks once when it is added: 9 of 10 is not claimable, so it hides itself.
    EXPECT_FALSE(badge->gameObject()->activeSelf());
    tracker->achievements[0].steps[0].progress = 10;
    // The badge follows the event, not the data, so changing the progress alone would leave it
    // hidden. It also has to keep its subscription while its own object is inactive, or it could
    // never come back.
    tracker->achievementUpdated.Raise(tracker->achievements[0]);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    tracker->achievements[0].steps[0].rewardClaimed = true;
    tracker->achievementUpdated.Raise(tracker->achievements[0]);
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

}  // namespace
