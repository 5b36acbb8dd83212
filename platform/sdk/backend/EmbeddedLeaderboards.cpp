// The embedded server's leaderboards: one board per statistic of a title, highest value first,
// equal values in player-id order; positions are 0-based.
#include <algorithm>

#include "platform/sdk/backend/EmbeddedBackendServer.h"
#include "platform/sdk/backend/ServerRefusal.h"
#include "platform/sdk/backend/Sqlite.h"

namespace platform::sdk::backend {

namespace {

// Guards the three board queries, and each of them calls it before touching the database. The
// lower bound matters because the count becomes an SQL LIMIT, and SQLite takes a negative LIMIT as
// no limit at all.
void CheckBoard(const std::string& statistic, int32_t maxResults) {
    if (statistic.empty()) Refuse(BackendErrorCode::InvalidParams, "StatisticName must not be empty");
    // The message spells the upper bound out as text, so a change of kMaxLeaderboardRows needs a
    // change of the text too.
    if (maxResults < 1 || maxResults > kMaxLeaderboardRows)
        Refuse(BackendErrorCode::InvalidParams, "MaxResultsCount must be between 1 and 100");
}

// Reads columns by index, so every SELECT that feeds it must list player_id, value, display_name
// and avatar_url in this order. The position comes from the caller because the rows do not carry
// it.
PlayerLeaderboardEntry RowOf(const SqliteStatement& rows, int64_t position) {
    PlayerLeaderboardEntry entry;
    entry.PlayFabId = rows.Text(0);
    entry.StatValue = static_cast<int32_t>(rows.Int(1));
    entry.DisplayName = rows.Text(2);
    entry.Position = position;
    entry.Profile = PlayerProfileModel{entry.PlayFabId, entry.DisplayName, rows.Text(3)};
    return entry;
}

// CROSS JOIN makes SQLite keep statistics as the outer loop, so the board is walked by statistic
// and not by player. The second sort key makes the order total, so pages read with OFFSET neither
// overlap nor skip players with equal values. Deleted players are filtered before OFFSET applies
// and take up no position.
constexpr const char* kBoardRows =
    "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
    "CROSS JOIN players p ON p.player_id = s.player_id "
    "WHERE s.name = ? AND p.title_id = ? AND p.deleted = 0 "
    "ORDER BY s.value DESC, s.player_id LIMIT ? OFFSET ?";

}  // namespace

Json EmbeddedBackendServer::GetLeaderboard(const Session& s, const Json& request) {
    auto ask = request.get<GetLeaderboardRequest>();
    CheckBoard(ask.StatisticName, ask.MaxResultsCount);
    // SQLite treats a negative OFFSET as 0, so without this check the top rows would come back
    // numbered from below zero.
    if (ask.StartPosition < 0) Refuse(BackendErrorCode::InvalidParams, "StartPosition must not be negative");
    GetLeaderboardResult result;
    SqliteStatement rows(db_->Handle(), kBoardRows);
    rows.Bind(1, ask.StatisticName)
        .Bind(2, s.titleId)
        .Bind(3, int64_t{ask.MaxResultsCount})
        .Bind(4, int64_t{ask.StartPosition});
    // Rows are numbered from the requested start: StartPosition 20 with MaxResultsCount 10 gives
    // positions 20 to 29. A start past the end of the board gives an empty list.
    int64_t position = ask.StartPosition;
    while (rows.Step()) result.Leaderboard.push_back(RowOf(rows, position++));
    return result;
}

// Builds a window around one player in three steps: count the player's rank, read up to half the
// window above, then fill the rest from the player downwards. With MaxResultsCount 5 and rank 10,
// the rows are 8 and 9, then 10 to 12. Near the bottom of the board the window just gets shorter;
// it is not refilled from above.
Json EmbeddedBackendServer::GetLeaderboardAroundPlayer(const Session& s, const Json& request) {
    auto ask = request.get<GetLeaderboardAroundPlayerRequest>();
    CheckBoard(ask.StatisticName, ask.MaxResultsCount);
    // An empty id in the request means the player of the session.
    const std::string playerId = ask.PlayFabId.empty() ? s.playerId : ask.PlayFabId;
    GetLeaderboardResult result;
    SqliteStatement own(db_->Handle(), "SELECT value FROM statistics WHERE player_id = ? AND name = ?");
    own.Bind(1, playerId).Bind(2, ask.StatisticName);
    // A player without a value of the statistic is on no board.
    if (!own.Step()) return result;
    const int64_t value = own.Int(0);
    // The rank is the count of rows before the player: higher values, then equal values of lower
    // player ids (two index ranges, so a board of any size is counted without a scan).
    SqliteStatement higher(db_->Handle(),
                           "SELECT COUNT(*) FROM statistics s CROSS JOIN players p ON p.player_id = s.player_id "
                           "WHERE s.name = ? AND s.value > ? AND p.title_id = ? AND p.deleted = 0");
    // COUNT yields exactly one row, so a single Step is enough before the result is read. The
    // title and deleted filters must stay the same as in the row queries, or the rank would drift
    // from the positions GetLeaderboard reports.
    higher.Bind(1, ask.StatisticName).Bind(2, value).Bind(3, s.titleId).Step();
    SqliteStatement tied(db_->Handle(),
                         "SELECT COUNT(*) FROM statistics s CROSS JOIN players p ON p.player_id = s.player_id "
                         "WHERE s.name = ? AND s.value = ? AND s.player_id < ? AND p.title_id = ? AND p.deleted = 0");
    tied.Bind(1, ask.StatisticName).Bind(2, value).Bind(3, playerId).Bind(4, s.titleId).Step();
    // With values 90, 70, 70 and 70, the last of the tied players has 1 higher and 2 tied rows
    // before it, so its rank is 3.
    const int64_t rank = higher.Int(0) + tied.Int(0);
    // The leader has rank 0 and gets no rows above; at rank 1 with MaxResultsCount 5 this is 1 and
    // not 2, which leaves four places for the rows from the player on.
    const int64_t before = std::min<int64_t>(rank, ask.MaxResultsCount / 2);

    // The rows just above the player, nearest first, then the player and the rows below.
    std::vector<PlayerLeaderboardEntry> above;
    // Sorted in reverse of the board so that LIMIT keeps the rows nearest to the player; in board
    // order it would keep the leaders instead.
    SqliteStatement up(db_->Handle(),
                       "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
                       "CROSS JOIN players p ON p.player_id = s.player_id "
                       "WHERE s.name = ? AND (s.value > ? OR (s.value = ? AND s.player_id < ?)) "
                       "AND p.title_id = ? AND p.deleted = 0 ORDER BY s.value ASC, s.player_id DESC LIMIT ?");
    up.Bind(1, ask.StatisticName).Bind(2, value).Bind(3, value).Bind(4, playerId).Bind(5, s.titleId).Bind(6, before);
    // Counts down before use, so for rank 3 the nearest row gets 2 and the next one 1.
    int64_t position = rank;
    while (up.Step()) above.push_back(RowOf(up, --position));
    // The rows were read nearest first, so they are reversed back into board order.
    result.Leaderboard.assign(above.rbegin(), above.rend());
    SqliteStatement down(db_->Handle(),
                         "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
                         "CROSS JOIN players p ON p.player_id = s.player_id "
                         "WHERE s.name = ? AND (s.value < ? OR (s.value = ? AND s.player_id >= ?)) "
                         "AND p.title_id = ? AND p.deleted = 0 ORDER BY s.value DESC, s.player_id LIMIT ?");
    // The limit is what the rows above left over. They take at most half of the window, so at
    // least one place remains: MaxResultsCount 1 gives 0 above and 1 here.
    down.Bind(1, ask.StatisticName)
        .Bind(2, value)
        .Bind(3, value)
        .Bind(4, playerId)
        .Bind(5, s.titleId)
        .Bind(6, int64_t{ask.MaxResultsCount} - static_cast<int64_t>(above.size()));
    // The >= in the query admits the player's own row ahead of the rows below, so numbering starts
    // again at the rank.
    position = rank;
    while (down.Step()) result.Leaderboard.push_back(RowOf(down, position++));
    return result;
}

// Ranks a small group by itself: positions start at 0 within the group and are not those of the
// title's whole board. A player with no friends, or no linked social account, can still get their
// own row.
Json EmbeddedBackendServer::GetFriendLeaderboard(const Session& s, const Json& request) {
    auto ask = request.get<GetFriendLeaderboardRequest>();
    CheckBoard(ask.StatisticName, ask.MaxResultsCount);
    // The player and, with social friends, every player linked to a friend of the player's social
    // account in this title.
    std::string sql =
        "SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
        "CROSS JOIN players p ON p.player_id = s.player_id "
        "WHERE s.name = ? AND p.title_id = ? AND p.deleted = 0 AND (s.player_id = ?";
    // The subquery goes from the player's own link (me) to that account's friends and on to the
    // players linked to them in the same title. IN only tests membership, so a player reached by
    // several paths is still listed once.
    if (ask.IncludeFacebookFriends)
        sql +=
            " OR s.player_id IN (SELECT l.player_id FROM social_links l JOIN social_friends f "
            "ON f.friend_id = l.social_id JOIN social_links me ON me.social_id = f.social_id "
            "WHERE l.title_id = ? AND me.title_id = ? AND me.player_id = ?)";
    sql += ") ORDER BY s.value DESC, s.player_id LIMIT ?";
    SqliteStatement rows(db_->Handle(), sql.c_str());
    rows.Bind(1, ask.StatisticName).Bind(2, s.titleId).Bind(3, s.playerId);
    // The number of placeholders depends on the friends clause: without it the LIMIT is parameter
    // 4, with it parameters 4 to 6 belong to the subquery and the LIMIT is 7.
    int next = 4;
    if (ask.IncludeFacebookFriends) {
        rows.Bind(next, s.titleId).Bind(next + 1, s.titleId).Bind(next + 2, s.playerId);
        next += 3;
    }
    rows.Bind(next, int64_t{ask.MaxResultsCount});
    GetLeaderboardResult result;
    int64_t position = 0;
    while (rows.Step()) result.Leaderboard.push_back(RowOf(rows, position++));
    return result;
}

// Creates one new player per entry with a value of the statistic, all in one transaction, so no
// entry is committed before the last one is written. The returned ids follow the order of the
// input, and equal names give separate players.
std::vector<std::string> EmbeddedBackendServer::AddRankedPlayers(
    const std::string& titleId, const std::string& statistic,
    const std::vector<std::pair<std::string, int32_t>>& players) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    std::vector<std::string> ids;
    ids.reserve(players.size());
    SqliteStatement addPlayer(db_->Handle(),
                              "INSERT INTO players (player_id, title_id, display_name, created) VALUES (?, ?, ?, ?)");
    SqliteStatement addValue(db_->Handle(),
                             "INSERT OR REPLACE INTO statistics (player_id, name, value) VALUES (?, ?, ?)");
    for (const auto& [name, value] : players) {
        std::string id = NewId(16);
        // The two statements are prepared once and reused, and SQLite accepts new values only
        // after a statement that has run is reset.
        addPlayer.Reset();
        addValue.Reset();
        addPlayer.Bind(1, id).Bind(2, titleId).Bind(3, name).Bind(4, NowLocked()).Run();
        addValue.Bind(1, id).Bind(2, statistic).Bind(3, int64_t{value}).Run();
        // The id is moved out last, since both inserts above still bind it.
        ids.push_back(std::move(id));
    }
    tx.Commit();
    return ids;
}

// The address stored here is the one RowOf puts in a row's profile. An id that matches no player
// updates nothing and is not reported.
void EmbeddedBackendServer::SetAvatarUrl(const std::string& playerId, const std::string& url) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SqliteStatement(db_->Handle(), "UPDATE players SET avatar_url = ? WHERE player_id = ?")
        .Bind(1, url)
        .Bind(2, playerId)
        .Run();
    tx.Commit();
}

}  // namespace platform::sdk::backend
