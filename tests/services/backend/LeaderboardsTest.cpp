// Leaderboards over the embedded server: score packing, the throttled automatic post with its retry,
// list and own-row fetches, avatars only over http(s), and the board list's life with the login.
#include <gtest/gtest.h>

#include "LeaderboardFakes.h"
#include "Outcome.h"
#include "assets/net/INetworkManager.h"
#include "services/backend/leaderboards/PlayfabLeaderboardManager.h"

namespace {

using namespace backendtest;
namespace sdk = platform::sdk::backend;
namespace calls = sdk::calls;
using qorvane::core::LeaderboardPlayerEntry;
using vantor::core::BigNumber;

// Logs in first and only then builds the leaderboard manager, so its Init already finds a player.
// The manager's config is left at its defaults; the one board comes from SetBoardSource.
struct BoardsFixture : BackendFixture {
    std::shared_ptr<TestScores> scores = std::make_shared<TestScores>();
    std::shared_ptr<qorvane::playfab::PlayfabLeaderboardConfig> board =
        std::make_shared<qorvane::playfab::PlayfabLeaderboardConfig>();
    std::shared_ptr<CountingNet> net = std::make_shared<CountingNet>();
    std::shared_ptr<qorvane::playfab::PlayfabLeaderboardManager> boards;

    explicit BoardsFixture(bool withScores = true) {
        // Must match the statistic name that Stored() asks for and that the ranked players are
        // added under.
        board->id = "score";
        board->titleKey = "#best";
        app.net = net;
        StartAuth();
        Frames(3);
        boards = std::make_shared<qorvane::playfab::PlayfabLeaderboardManager>(
            std::make_shared<HeldConfigLink>(std::make_shared<qorvane::playfab::LeaderboardsConfig>()));
        boards->SetBoardSource([this] { return std::vector{board}; });
        if (withScores) boards->SetScoreSource([this] { return scores; });
        // Throttling is measured in the timer's scaled time, which is why the tests below compute
        // their waits from timer->scaled.
        boards->SetGameTime([this] { return timer->scaled; });
        boards->SetUp(&app);
        boards->Init();
    }
    // The sources capture this fixture and the manager holds a pointer to its app, so the manager
    // goes before the members and the base are destroyed.
    ~BoardsFixture() { boards.reset(); }
    std::shared_ptr<qorvane::core::ILeaderboard> Board() { return boards->GetLeaderboards().at(0); }
    // The player's stored statistic.
    int64_t Stored() {
        auto me = Server().PlayerOfCustomId("T1", "DEV-1");
        sdk::Json request = sdk::GetLeaderboardAroundPlayerRequest{"score", 1, 0, *me};
        auto answer = Server().Handle(ServerLogin(Server(), "DEV-1"), calls::kGetLeaderboardAroundPlayer, request);
        auto rows = answer.data.get<sdk::GetLeaderboardResult>().Leaderboard;
        // -1 stands for no row, which no stored score in these tests can be mistaken for. The
        // player must already have an account, since its id is dereferenced above.
        return rows.empty() ? -1 : rows[0].StatValue;
    }
};

// A packed score is the number of dropped digits times 1000 plus the three leading digits. 123456
// drops three digits and keeps 123, giving 3 * 1000 + 123 = 3123, which unpacks to 123 * 1000 =
// 123000. Scores up to 999 drop nothing and are stored unchanged.
TEST(Leaderboards, ScoresArePackedToThreeDigitsAndComeBackUnpacked) {
    BoardsFixture f;
    struct Case {
        int score;
        int packed;
        int unpacked;
    };
    for (const Case& c :
         {Case{999, 999, 999}, Case{1000, 1100, 1000}, Case{123456, 3123, 123000}, Case{1234567, 4123, 1230000}}) {
        SCOPED_TRACE(c.score);
        f.scores->score = c.score;
        auto posted = Watch(f.Board()->PostScore());
        f.Frames(3);
        ASSERT_TRUE(posted->Resolved());
        EXPECT_EQ(f.Stored(), c.packed);
        ASSERT_TRUE(f.Board()->GetPlayerEntry());
        // The entry shows the unpacked value, so the digits lost in packing do not come back:
        // 1234567 is shown as 1230000.
        EXPECT_EQ(f.Board()->GetPlayerEntry()->Score, BigNumber(c.unpacked));
        EXPECT_EQ(f.Board()->GetPlayerEntry()->Position, 1);
    }
}

TEST(Leaderboards, AutomaticPostsAreThrottledByGameTimeAndAFailedPostIsRetried) {
    BoardsFixture f;
    int updates = 0;
    f.Board()->OnPlayerEntryUpdated().Subscribe([&updates] { ++updates; });
    // A score of 0 is never posted.
    f.timer->Advance(65);
    EXPECT_EQ(f.Count(calls::kUpdatePlayerStatistics), 0u);

    BoardsFixture g;
    auto board = g.Board();
    int entryUpdates = 0;
    board->OnPlayerEntryUpdated().Subscribe([&entryUpdates] { ++entryUpdates; });
    g.scores->score = 5000;
    // The fixture has already run a few frames, so the wait is shortened to end at game time 30.
    // No post has gone out by then; the next 30.5 s take the time past 60 and bring exactly one.
    g.timer->Advance(30 - g.timer->scaled);
    EXPECT_EQ(g.Count(calls::kUpdatePlayerStatistics), 0u);
    g.timer->Advance(30.5);
    EXPECT_EQ(g.Count(calls::kUpdatePlayerStatistics), 1u);
    // 5000 keeps 500 and drops one digit: 1 * 1000 + 500.
    EXPECT_EQ(g.Stored(), 1500);
    auto journal = g.Server().Journal();
    auto post = std::find(journal.begin(), journal.end(), calls::kUpdatePlayerStatistics);
    ASSERT_NE(post, journal.end());
    // The post is followed directly by a fetch of the player's own row. That refreshes the
    // player's entry and raises its event once, but not the list, so EntriesInSync() stays false.
    EXPECT_EQ(*std::next(post), calls::kGetLeaderboardAroundPlayer);
    EXPECT_FALSE(board->EntriesInSync());
    EXPECT_EQ(entryUpdates, 1);
    g.timer->Advance(1);
    EXPECT_EQ(g.Count(calls::kUpdatePlayerStatistics), 1u);

    // A new score whose post fails goes again once the interval has passed, with the same value.
    g.scores->score = 7000;
    // One use only, so the retry gets through. The stored value is still 1500 at game times 121
    // and 151, and becomes 1700, the packed 7000, by 181.
    g.Client().AddFault(calls::kUpdatePlayerStatistics, {.failCode = 1123, .uses = 1});
    g.timer->Advance(121 - g.timer->scaled);
    EXPECT_EQ(g.Stored(), 1500);
    g.timer->Advance(30);
    EXPECT_EQ(g.Stored(), 1500);
    g.timer->Advance(30);
    EXPECT_EQ(g.Stored(), 1700);
    // Two posts are counted, those of 1500 and 1700; the attempt that ended in the client's fault
    // is not among them.
    EXPECT_EQ(g.Count(calls::kUpdatePlayerStatistics), 2u);
}

TEST(Leaderboards, ListsOwnRowsAvatarsAndTheBoardListsLife) {
    BoardsFixture f;
    // More than can be had: the list below comes back with 100 rows although 250 are asked for and
    // 150 players exist.
    f.board->maxResultsCount = 250;
    std::vector<std::pair<std::string, int32_t>> crowd;
    // Scores rise with the index, so P149 with 1149 leads and row i of the list belongs to P(149 -
    // i).
    for (int i = 0; i < 150; ++i) crowd.push_back({"P" + std::to_string(i), 1000 + i});
    auto ids = f.Server().AddRankedPlayers("T1", "score", crowd);
    f.Server().SetAvatarUrl(ids[149], "https://pics.example/top.png");
    f.Server().SetAvatarUrl(ids[148], "file:///etc/passwd");
    f.Server().SetAvatarUrl(ids[147], "gopher://pics.example/x");
    // 1099 is no packed score a client writes (its digits start with 0): it still reads as 99 * 10.

    auto board = f.Board();
    EXPECT_EQ(board->GetTitle(), "#best");
    auto rows = Watch(board->FetchEntries(false));
    f.Frames(3);
    ASSERT_TRUE(rows->Resolved());
    ASSERT_EQ(rows->value->size(), 100u);
    EXPECT_EQ((*rows->value)[0]->Position, 1);
    EXPECT_EQ((*rows->value)[0]->DisplayName, "P149");
    // Row 50 is P99 with a stored 1099: one dropped digit and the digits 099, so 99 * 10 = 990.
    EXPECT_EQ((*rows->value)[50]->Score, BigNumber(990));
    // The avatar is set although the fake network does not answer, so its presence shows that a
    // download was started, not that a picture arrived. Row 3 has no address at all.
    EXPECT_TRUE((*rows->value)[0]->Avatar);
    EXPECT_FALSE((*rows->value)[1]->Avatar);
    EXPECT_FALSE((*rows->value)[2]->Avatar);
    EXPECT_FALSE((*rows->value)[3]->Avatar);
    EXPECT_EQ(f.net->images, std::vector<std::string>{"https://pics.example/top.png"});
    EXPECT_TRUE(board->EntriesInSync());
    EXPECT_EQ(board->GetPlayers().size(), 100u);

    // The player has no row yet: the own-row fetch rejects, without a message.
    auto none = Watch(board->FetchPlayerEntry());
    f.Frames(3);
    EXPECT_TRUE(none->Rejected());
    EXPECT_EQ(none->error, "");

    // A rename builds a fresh board (its throttle starts again); a logout leaves no board.
    f.scores->score = 50;
    Watch(board->PostScore());
    f.Frames(3);
    // 50 is stored unpacked and lies below all 150 others, whose stored values start at 1000, so
    // the player is last of 151.
    EXPECT_EQ(board->GetPlayerEntry()->Position, 151);
    auto renamed = Watch(f.auth->SetDisplayName("Newname"));
    f.Frames(3);
    ASSERT_TRUE(renamed->Resolved());
    auto fresh = f.boards->GetLeaderboards();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0], board);
    // The old board had posted 50. The new one starts from 0 and does not take over that value.
    EXPECT_EQ(static_cast<qorvane::playfab::PlayfabLeaderboard&>(*fresh[0]).LastPostedScore(), BigNumber(0));
    f.auth->Logout();
    // Checked without a frame after the logout, so the list is emptied at once.
    EXPECT_TRUE(f.boards->GetLeaderboards().empty());
}

TEST(Leaderboards, WithoutAScoreSourceNothingIsPosted) {
    BoardsFixture f(false);
    // Well past the 60 s after which a board with a score source would have posted.
    f.timer->Advance(70);
    auto forced = Watch(f.boards->ForcePostAllScores());
    f.Frames(3);
    // Having nothing to post counts as success, so a caller waiting on the forced post is not left
    // with a rejection.
    EXPECT_TRUE(forced->Resolved());
    EXPECT_EQ(f.Count(calls::kUpdatePlayerStatistics), 0u);
}

}  // namespace
