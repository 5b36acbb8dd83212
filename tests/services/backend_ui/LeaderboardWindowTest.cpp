// The leaderboard window from its shipped template over the embedded server: the loading look until
// a board's rows answer, cached rows shown at once, the pinned own row, names shown without markup,
// the mode switch with several boards (only the selected board fills the list) and the social link
// asked for before the friends list.
#include <gtest/gtest.h>

#include "AccountUiFixture.h"
#include "platform/ui/Button.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "services/backend/ui/LeaderboardWindow.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/lists/Toolbar.h"

namespace {

using namespace accountuitest;
using qorvane::core::FacebookProfile;
using qorvane::utils::ui::LeaderboardButton;
using qorvane::utils::ui::LeaderboardEntryView;
using qorvane::utils::ui::LeaderboardList;
using qorvane::utils::ui::LeaderboardWindow;

// The account-link module as the window sees it: links wait for the test.
class ScriptedLink : public vantor::core::Module, public qorvane::core::IFacebookCloudAuthentication {
public:
    bool linked = false;
    std::vector<PromisePtr<std::shared_ptr<FacebookProfile>>> links;
    std::shared_ptr<FacebookProfile> Profile() const override { return nullptr; }
    IPromisePtr<std::shared_ptr<FacebookProfile>> LinkAccount() override {
        links.push_back(Promise<std::shared_ptr<FacebookProfile>>::Create());
        return links.back();
    }
    IPromisePtr<> UnlinkAccount() override { return Promise<>::Create(); }
    IPromisePtr<vantor::core::CloudActionResult> Login() override {
        return Promise<vantor::core::CloudActionResult>::Create();
    }
    bool IsLinked() const override { return linked; }
    platform::Event<>& OnLogin() override { return onLogin; }
    platform::Event<> onLogin;
};

struct LeaderboardUi : AccountUiFixture {
    Boards boards;
    LeaderboardWindow* window = nullptr;

    LeaderboardUi() {
        b.StartAuth();
        b.Frames(3);
        Shipped<LeaderboardWindow>("Windows/LeaderboardWindow", "backend/leaderboard_window.json");
        Init();
    }
    void Start(const std::vector<std::string>& ids = {"score"}) { boards.Start(b, ids); }
    LeaderboardList All() { return boards.manager->GetLeaderboards(); }
    void Open(LeaderboardList list) {
        manager->Show<LeaderboardWindow, LeaderboardList>(std::move(list))->Done([this](LeaderboardWindow* w) {
            window = w;
        });
        // The window's frames only: the backend has not answered yet.
        for (int i = 0; i < 40 && !(window && window->IsShown()); ++i) runtime.Step(0.05f);
        ASSERT_TRUE(window && window->IsShown());
    }
    void Close() {
        window->Hide();
        for (int i = 0; i < 40 && window->IsShown(); ++i) runtime.Step(0.05f);
    }
    LeaderboardEntryView* Row(int slot) {
        return dynamic_cast<LeaderboardEntryView*>(window->elements->RingElement(slot));
    }
    bool Loading() { return Active(window->loadingPanel.Get()); }
    bool OwnRowShown() { return Active(window->playerEntry->gameObject()); }
};

TEST_F(LeaderboardUi, ABoardShowsItsRowsOnceFetchedAndLaterFromItsCacheAndPinsTheOwnRow) {
    Start();
    std::vector<std::pair<std::string, int32_t>> crowd;
    for (int i = 0; i < 150; ++i) crowd.push_back({"P" + std::to_string(i), 1000 + i});
    crowd.back().first = "<size=80><color=red>Big</color></size>";
    b.Server().AddRankedPlayers("T1", "score", crowd);

    Open(All());
    EXPECT_TRUE(Loading());
    EXPECT_EQ(window->elements->ValuesCount(), 0u);
    EXPECT_FALSE(OwnRowShown());
    EXPECT_EQ(window->Tabs().size(), 1u);
    EXPECT_EQ(window->Tabs()[0]->Name(), "en:#board_score");
    Pump();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window->elements->ValuesCount(), 100u);
    ASSERT_TRUE(Row(0));
    EXPECT_EQ(Row(0)->position.Text(), "1");
    EXPECT_EQ(Row(1)->displayName.Text(), "P148");
    // The server's raw 1148 reads as a packed score: 148 * 10.
    EXPECT_EQ(Row(1)->score.Text(), "1,48K");
    // A name with markup shows as typed.
    EXPECT_EQ(Row(0)->displayName.Text(), crowd.back().first);
    EXPECT_EQ(Plain(Row(0)->displayName), crowd.back().first);
    // The player has no row yet: the own row stays hidden.
    EXPECT_FALSE(OwnRowShown());
    EXPECT_EQ(b.Count(calls::kGetLeaderboard), 1u);

    // A posted score refreshes the own row (and puts the cached rows out of sync).
    boards.scores->score = 50;
    auto board = All()[0];
    Watch(board->PostScore());
    Pump();
    ASSERT_TRUE(OwnRowShown());
    EXPECT_EQ(window->playerEntry->position.Text(), "151");

    // Out of sync: the next show fetches again; in sync, the one after shows the cache at once.
    Close();
    Open(All());
    EXPECT_TRUE(OwnRowShown());
    EXPECT_TRUE(Loading());
    Pump();
    EXPECT_EQ(b.Count(calls::kGetLeaderboard), 2u);
    Close();
    Open(All());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window->elements->ValuesCount(), 100u);
    Pump();
    EXPECT_EQ(b.Count(calls::kGetLeaderboard), 2u);
}

TEST_F(LeaderboardUi, AModeSwitchRefetchesEveryBoardButOnlyTheSelectedOneFillsTheList) {
    Start({"alpha", "beta"});
    b.Server().AddRankedPlayers("T1", "alpha", {{"A-top", 900}, {"A-next", 800}});
    b.Server().AddRankedPlayers("T1", "beta", {{"B-top", 700}});
    Open(All());
    Pump();
    ASSERT_EQ(window->GetSelectedLeaderboard(), All()[0]);
    EXPECT_EQ(Row(0)->displayName.Text(), "A-top");
    const size_t before = b.Count(calls::kGetLeaderboard);

    // Both boards fetch in the new mode; beta answers last, yet the list keeps alpha's rows.
    window->SetLeaderboardTypeAsFriendsOnly(false);
    EXPECT_TRUE(Loading());
    Pump();
    EXPECT_EQ(b.Count(calls::kGetLeaderboard), before + 2);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window->elements->ValuesCount(), 2u);
    EXPECT_EQ(Row(0)->displayName.Text(), "A-top");
    EXPECT_FALSE(Active(window->globalLeaderboardsButton->gameObject()));
    EXPECT_TRUE(Active(window->friendsOnlyLeaderboardButton->gameObject()));

    // The second tab shows beta's rows from its cache.
    window->toolbar->SetSelected(1);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window->elements->ValuesCount(), 1u);
    EXPECT_EQ(Row(0)->displayName.Text(), "B-top");

    // Friends mode (no account-link module: at once) flips the mode buttons and asks for friends.
    window->friendsOnlyLeaderboardButton->onClick.Raise();
    Pump();
    EXPECT_TRUE(window->IsCurrentlyFriendsOnly());
    EXPECT_EQ(b.Count(calls::kGetFriendLeaderboard), 2u);
    EXPECT_TRUE(Active(window->globalLeaderboardsButton->gameObject()));
    EXPECT_FALSE(Active(window->friendsOnlyLeaderboardButton->gameObject()));

    // The board button shows the board's localized title.
    auto* object = Label(window, "BoardButton");
    auto* button = object->AddComponent<LeaderboardButton>();
    button->nameText.SetTarget(object);
    button->SetUp(All()[1]);
    EXPECT_EQ(button->nameText.Text(), "en:#board_beta");
}

TEST_F(LeaderboardUi, FriendsModeOnAnUnlinkedAccountLinksFirst) {
    Start();
    auto link = std::make_shared<ScriptedLink>();
    b.app.AddReady(link);
    Open(All());
    Pump();

    window->SetLeaderboardTypeAsFriendsOnly(true);
    Pump();
    ASSERT_EQ(link->links.size(), 1u);
    EXPECT_EQ(b.Count(calls::kGetFriendLeaderboard), 0u);
    link->links[0]->Resolve(std::make_shared<FacebookProfile>());
    Pump();
    EXPECT_EQ(b.Count(calls::kGetFriendLeaderboard), 1u);

    // A failed link keeps friends mode and fetches nothing; a linked account fetches at once.
    window->SetLeaderboardTypeAsFriendsOnly(true);
    link->links[1]->Reject(std::make_exception_ptr(std::runtime_error("declined")));
    Pump();
    EXPECT_TRUE(window->IsCurrentlyFriendsOnly());
    EXPECT_EQ(b.Count(calls::kGetFriendLeaderboard), 1u);
    link->linked = true;
    window->SetLeaderboardTypeAsFriendsOnly(true);
    Pump();
    EXPECT_EQ(link->links.size(), 2u);
    EXPECT_EQ(b.Count(calls::kGetFriendLeaderboard), 2u);
}

TEST_F(LeaderboardUi, NoBoardShowsAnEmptyListWithoutLoading) {
    Start();
    Open({});
    Pump();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(OwnRowShown());
    EXPECT_EQ(window->elements->ValuesCount(), 0u);
    EXPECT_EQ(b.Count(calls::kGetLeaderboard), 0u);
}

}  // namespace
