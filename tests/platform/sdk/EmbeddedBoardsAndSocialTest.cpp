// The embedded server's leaderboards (global, around the player, friends) and its social directory
// with the account and device links.
#include <gtest/gtest.h>

#include "tests/platform/sdk/BackendTestSupport.h"

namespace platform::sdk::backend {
namespace {

using testing::BackendFixture;
using testing::kTitle;

// Holds whichever of the two callbacks ran. Names() turns rows into short text such as "Ann#2=50"
// for name, position and value, and gives an empty list when there was no result.
struct BoardAnswer {
    std::optional<GetLeaderboardResult> result;
    std::optional<BackendError> error;
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (result)
            for (const auto& row : result->Leaderboard)
                names.push_back(row.DisplayName + "#" + std::to_string(row.Position) + "=" +
                                std::to_string(row.StatValue));
        return names;
    }
};

// Runs any of the leaderboard calls that answer with GetLeaderboardResult, chosen by a pointer to
// a member of the client interface. The callbacks write into a local by reference, so the frame
// has to be pumped before the function returns.
template <class Request, class Method>
BoardAnswer Ask(BackendFixture& f, Method method, const Request& request) {
    BoardAnswer answer;
    (f.client.*method)(
        request, [&](const GetLeaderboardResult& r) { answer.result = r; },
        [&](const BackendError& e) { answer.error = e; });
    f.scheduler.Frame();
    return answer;
}

// Stores one statistic for the player logged in at that moment, so the callers' order of Login and
// Post decides whose value it is. The frame makes sure it is stored before a board is read.
void Post(BackendFixture& f, const std::string& statistic, int32_t value) {
    UpdatePlayerStatisticsRequest update;
    update.Statistics.push_back({statistic, value});
    f.client.UpdatePlayerStatistics(update, nullptr, [](const BackendError& e) { ADD_FAILURE() << e.name; });
    f.scheduler.Frame();
}

// The board for "score" holds 70, 70, 50, 30 and 10, giving positions 0 to 4. The player sits at 3
// with 30, and the 999 belongs to another title and must not appear.
TEST(EmbeddedBoards, GlobalAroundAndRefusals) {
    BackendFixture f;
    f.server.AddRankedPlayers(kTitle, "score", {{"Ann", 50}, {"Bob", 70}, {"Cid", 10}, {"Dee", 70}});
    f.server.AddRankedPlayers("other-title", "score", {{"Far", 999}});
    f.Login("DEV-1");
    f.client.UpdateUserTitleDisplayName({"Me!"}, nullptr, nullptr);
    Post(f, "score", 30);

    auto top = Ask(f, &IBackendClient::GetLeaderboard, GetLeaderboardRequest{"score", 0, 3, 0});
    ASSERT_TRUE(top.result);
    // Equal values keep a stable order (by player id), so Bob and Dee may come either way round.
    ASSERT_EQ(top.result->Leaderboard.size(), 3u);
    EXPECT_EQ(top.result->Leaderboard[0].StatValue, 70);
    EXPECT_EQ(top.result->Leaderboard[1].StatValue, 70);
    EXPECT_EQ(top.Names()[2], "Ann#2=50");
    EXPECT_EQ(top.result->Leaderboard[0].Profile->PlayerId, top.result->Leaderboard[0].PlayFabId);

    // Starting at 3 and asking for ten rows gives the two that are left. Positions count from the
    // top of the whole board, not from the start of the page.
    auto page = Ask(f, &IBackendClient::GetLeaderboard, GetLeaderboardRequest{"score", 3, 10, 0});
    EXPECT_EQ(page.Names(), (std::vector<std::string>{"Me!#3=30", "Cid#4=10"}));

    // The count is the size of the window around the player. One row is the player alone, and
    // three rows add one neighbour on each side: 50, 30, 10.
    auto mine =
        Ask(f, &IBackendClient::GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest{"score", 1, 0, ""});
    EXPECT_EQ(mine.Names(), std::vector<std::string>{"Me!#3=30"});
    auto around =
        Ask(f, &IBackendClient::GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest{"score", 3, 0, ""});
    EXPECT_EQ(around.Names(), (std::vector<std::string>{"Ann#2=50", "Me!#3=30", "Cid#4=10"}));
    // A board the player has no value on answers no rows.
    auto none =
        Ask(f, &IBackendClient::GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest{"time", 1, 0, ""});
    ASSERT_TRUE(none.result);
    EXPECT_TRUE(none.result->Leaderboard.empty());

    // Each request breaks one limit: too many rows (101), no rows, no statistic name, and a
    // negative start.
    for (const auto& bad : {GetLeaderboardRequest{"score", 0, 101, 0}, GetLeaderboardRequest{"score", 0, 0, 0},
                            GetLeaderboardRequest{"", 0, 10, 0}, GetLeaderboardRequest{"score", -1, 10, 0}}) {
        auto refused = Ask(f, &IBackendClient::GetLeaderboard, bad);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->name, "InvalidParams");
    }
}

// Follows three people through sign-in, login, linking and ranking. Ann's game account comes from
// her social login, Bob links his to a device account, and Cid never gets a link. The steps build
// on each other, so their order matters.
TEST(EmbeddedSocial, TokensLogInLinkAndRankFriends) {
    BackendFixture f;
    auto ann = f.server.SocialSignIn("  Ann ");
    EXPECT_EQ(ann.name, "Ann");
    // Names are trimmed, and the same name finds the same social account. Each sign-in still gives
    // a new token, so tokens can't be compared to identify a person.
    auto annAgain = f.server.SocialSignIn("Ann");
    EXPECT_EQ(annAgain.id, ann.id);
    EXPECT_NE(annAgain.accessToken, ann.accessToken);
    EXPECT_THROW(f.server.SocialSignIn("   "), std::invalid_argument);
    auto bob = f.server.SocialSignIn("Bob");
    auto cid = f.server.SocialSignIn("Cid");
    // The pair is added once, with Ann first, and Bob's friends board further down still shows
    // her: friendship works in both directions.
    f.server.AddSocialFriends(ann.id, bob.id);

    // A first social login makes the account; its payload names the social account.
    std::optional<LoginResult> login;
    std::optional<BackendError> error;
    auto ok = [&](const LoginResult& r) { login = r; };
    auto fail = [&](const BackendError& e) { error = e; };
    f.client.LoginWithFacebook({"not-a-token", "", true, {true, true}}, ok, fail);
    f.scheduler.Frame();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->name, "InvalidSocialToken");
    // The token is valid now, but without the create flag an unlinked social account is not given
    // a player, so the answer is AccountNotFound.
    f.client.LoginWithFacebook({ann.accessToken, "", false, {true, true}}, ok, fail);
    f.scheduler.Frame();
    EXPECT_EQ(error->name, "AccountNotFound");
    f.client.LoginWithFacebook({ann.accessToken, "", true, {true, true}}, ok, fail);
    f.scheduler.Frame();
    ASSERT_TRUE(login && login->NewlyCreated);
    ASSERT_TRUE(login->InfoResultPayload->AccountInfo->FacebookInfo);
    EXPECT_EQ(login->InfoResultPayload->AccountInfo->FacebookInfo->FacebookId, ann.id);
    EXPECT_EQ(login->InfoResultPayload->AccountInfo->FacebookInfo->FullName, "Ann");
    // The player id is copied because `login` is overwritten by Bob's social login later.
    const std::string annPlayer = login->PlayFabId;
    EXPECT_EQ(f.server.PlayerOfSocialId(kTitle, ann.id), annPlayer);
    Post(f, "score", 40);

    // Bob plays with a device account and links his social account to it; Cid is no friend.
    const std::string bobPlayer = f.Login("BOB-DEVICE");
    std::vector<std::string> journal;
    auto done = [&](const EmptyResult&) { journal.push_back("ok"); };
    auto refused = [&](const BackendError& e) { journal.push_back(e.name); };
    // Ann's token already belongs to her own player, so it can't be claimed here. Bob's links, and
    // after that Cid's is refused because this player now has a social link. With Cid's call
    // before Bob's, those two results would change.
    f.client.LinkFacebookAccount({ann.accessToken, false}, done, refused);
    f.client.LinkFacebookAccount({bob.accessToken, false}, done, refused);
    f.client.LinkFacebookAccount({cid.accessToken, false}, done, refused);
    f.client.LinkAndroidDeviceId({"PC", "AND-1", "Linux", false}, done, refused);
    f.client.LinkAndroidDeviceId({"PC", "", "Linux", false}, done, refused);
    f.scheduler.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"LinkedAccountAlreadyClaimed", "ok", "AccountAlreadyLinked", "ok",
                                                 "InvalidParams"}));
    EXPECT_EQ(f.server.PlayerOfDevice(kTitle, "android", "AND-1"), bobPlayer);
    Post(f, "score", 60);
    // Cid plays with a device account that has no social link. The 90 would top the global board
    // but must stay off Bob's friends board.
    f.Login("CID-DEVICE");
    Post(f, "score", 90);

    // Bob's friends board holds Ann and Bob, not Cid; without social friends only Bob.
    f.client.LoginWithFacebook({bob.accessToken, "", true, {true, true}}, ok, fail);
    f.scheduler.Frame();
    // The social login leads to the player made by the device login, which shows that linking
    // joined both ways in to one account.
    EXPECT_EQ(login->PlayFabId, bobPlayer);
    auto friends = Ask(f, &IBackendClient::GetFriendLeaderboard, GetFriendLeaderboardRequest{"score", 10, true, 0});
    ASSERT_EQ(friends.result->Leaderboard.size(), 2u);
    EXPECT_EQ(friends.result->Leaderboard[0].PlayFabId, bobPlayer);
    // Positions are counted among the friends only, so Bob is at 0 with 60 and Ann follows with
    // 40, although Cid's 90 is higher.
    EXPECT_EQ(friends.result->Leaderboard[0].Position, 0);
    EXPECT_EQ(friends.result->Leaderboard[1].PlayFabId, annPlayer);
    auto alone = Ask(f, &IBackendClient::GetFriendLeaderboard, GetFriendLeaderboardRequest{"score", 10, false, 0});
    EXPECT_EQ(alone.result->Leaderboard.size(), 1u);

    // Unlinking ends the social login; a revoked token is refused.
    journal.clear();
    f.client.UnlinkFacebookAccount({}, done, refused);
    // The second call finds nothing left to unlink and must say so instead of succeeding again.
    f.client.UnlinkFacebookAccount({}, done, refused);
    f.scheduler.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "LinkNotFound"}));
    f.server.RevokeSocialToken(ann.accessToken);
    // The earlier AccountNotFound is still stored here; without the reset the check below would
    // pass on an old error.
    error.reset();
    // The create flag doesn't help with a revoked token: it is refused even though Ann's account
    // exists.
    f.client.LoginWithFacebook({ann.accessToken, "", true, {true, true}}, ok, fail);
    f.scheduler.Frame();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->name, "InvalidSocialToken");
}

}  // namespace
}  // namespace platform::sdk::backend
