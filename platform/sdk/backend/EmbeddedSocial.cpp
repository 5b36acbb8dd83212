// The embedded server's social directory (the stand-in of the social network: accounts by name,
// access tokens, friends) and the links of social accounts and devices to players.
#include <stdexcept>

#include "platform/sdk/backend/EmbeddedBackendServer.h"
#include "platform/sdk/backend/ServerRefusal.h"
#include "platform/sdk/backend/Sqlite.h"

namespace platform::sdk::backend {

namespace {

// Applies to the name after trimming. The error text in SocialSignIn repeats the number and has to
// change with it.
constexpr size_t kMaxSocialName = 64;

// Strips spaces, tabs and line breaks at both ends and keeps those inside; text of nothing else
// becomes empty. For two spaces, Ann and one space, first is 2 and the last kept index is 4, so 4
// - 2 + 1 = 3 characters remain.
std::string TrimName(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Adds a session row beside those the player already has, so earlier tickets stay in the table. It
// takes no lock and opens no transaction here; both are up to the caller.
std::string EmbeddedBackendServer::NewSession(const std::string& playerId, const std::string& titleId) {
    std::string ticket = NewId(32);
    SqliteStatement(db_->Handle(), "INSERT INTO sessions (ticket, player_id, title_id, created) VALUES (?, ?, ?, ?)")
        .Bind(1, ticket)
        .Bind(2, playerId)
        .Bind(3, titleId)
        .Bind(4, NowLocked())
        .Run();
    return ticket;
}

// FacebookInfo stays empty unless the player has a link in this title and the linked account
// exists, because the join needs both rows. Only the first row is read, which fits the rule of one
// social account per player that LinkFacebookAccount keeps.
UserAccountInfo EmbeddedBackendServer::AccountInfoOf(const std::string& titleId, const std::string& playerId) {
    UserAccountInfo info{playerId, std::nullopt};
    SqliteStatement link(db_->Handle(),
                         "SELECT l.social_id, a.name FROM social_links l JOIN social_accounts a "
                         "ON a.social_id = l.social_id WHERE l.title_id = ? AND l.player_id = ?");
    link.Bind(1, titleId).Bind(2, playerId);
    if (link.Step()) info.FacebookInfo = UserFacebookInfo{link.Text(0), link.Text(1)};
    return info;
}

// Shared by login and linking. Several tokens can lead to the same account, since SocialSignIn
// issues a new one each time; an empty, unknown or revoked token gives no id.
std::optional<std::string> EmbeddedBackendServer::SocialIdOfToken(const std::string& accessToken) {
    if (accessToken.empty()) return std::nullopt;
    SqliteStatement find(db_->Handle(), "SELECT social_id FROM social_tokens WHERE token = ?");
    find.Bind(1, accessToken);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

Json EmbeddedBackendServer::LoginWithFacebook(const Json& request) {
    auto login = request.get<LoginWithFacebookRequest>();
    if (login.TitleId.empty()) Refuse(BackendErrorCode::InvalidTitleId, "a title id is required");
    auto socialId = SocialIdOfToken(login.AccessToken);
    // The code below dereferences socialId without another test, so it relies on Refuse not
    // returning.
    if (!socialId) Refuse(BackendErrorCode::InvalidSocialToken, "the access token is not valid");

    // The placeholder order is part of the agreement with LogInLinked: title and social id for the
    // lookup, then title, social id and player for the insert. The lookup also selects the deleted
    // flag, so its two columns must keep their order.
    return LogInLinked(
        "SELECT l.player_id, p.deleted FROM social_links l JOIN players p ON p.player_id = l.player_id "
        "WHERE l.title_id = ? AND l.social_id = ?",
        "INSERT INTO social_links (title_id, social_id, player_id) VALUES (?, ?, ?)", login.TitleId, *socialId,
        login.CreateAccount, login.InfoRequestParameters, "no account is linked to that social account");
}

// Keeps the pairing one to one within a title: a social account has one player, and a player has
// one social account. The first query checks the account's side, the second the player's side, and
// the link is written only when both are free.
Json EmbeddedBackendServer::LinkFacebookAccount(const Session& s, const Json& request) {
    auto link = request.get<LinkFacebookAccountRequest>();
    auto socialId = SocialIdOfToken(link.AccessToken);
    if (!socialId) Refuse(BackendErrorCode::InvalidSocialToken, "the access token is not valid");
    SqliteStatement holder(db_->Handle(), "SELECT player_id FROM social_links WHERE title_id = ? AND social_id = ?");
    holder.Bind(1, s.titleId).Bind(2, *socialId);
    if (holder.Step()) {
        // Linking the same account again succeeds without a write. Returning here also keeps the
        // later check from refusing the player's own existing link.
        if (holder.Text(0) == s.playerId) return Json::object();
        if (!link.ForceLink)
            Refuse(BackendErrorCode::LinkedAccountAlreadyClaimed, "the social account belongs to another player");
        // A forced link first takes the account away from its current holder, so that the insert
        // below does not leave it with two players. Only the link goes; the other player's record
        // stays.
        SqliteStatement(db_->Handle(), "DELETE FROM social_links WHERE title_id = ? AND social_id = ?")
            .Bind(1, s.titleId)
            .Bind(2, *socialId)
            .Run();
    }
    SqliteStatement own(db_->Handle(), "SELECT social_id FROM social_links WHERE title_id = ? AND player_id = ?");
    own.Bind(1, s.titleId).Bind(2, s.playerId);
    // ForceLink does not help here: a player linked to one account who asks for a second is
    // refused and has to unlink the first.
    if (own.Step()) Refuse(BackendErrorCode::AccountAlreadyLinked, "the player is linked to another social account");
    SqliteStatement(db_->Handle(), "INSERT INTO social_links (title_id, social_id, player_id) VALUES (?, ?, ?)")
        .Bind(1, s.titleId)
        .Bind(2, *socialId)
        .Bind(3, s.playerId)
        .Run();
    return Json::object();
}

// Looks for the link before deleting it, because a DELETE that matches no row is not an error in
// SQL and a missing link would otherwise pass as success.
Json EmbeddedBackendServer::UnlinkFacebookAccount(const Session& s, const Json& request) {
    request.get<UnlinkFacebookAccountRequest>();
    SqliteStatement own(db_->Handle(), "SELECT social_id FROM social_links WHERE title_id = ? AND player_id = ?");
    own.Bind(1, s.titleId).Bind(2, s.playerId);
    if (!own.Step()) Refuse(BackendErrorCode::LinkNotFound, "the player has no linked social account");
    SqliteStatement(db_->Handle(), "DELETE FROM social_links WHERE title_id = ? AND player_id = ?")
        .Bind(1, s.titleId)
        .Bind(2, s.playerId)
        .Run();
    return Json::object();
}

// Common path of both device calls. The kind is part of the key, so equal ids of an Android and an
// iOS device do not collide. Unlike social accounts, a player may hold several devices, so there
// is no check of the player's side.
Json EmbeddedBackendServer::LinkDevice(const Session& s, const std::string& kind, const std::string& deviceId,
                                       bool forceLink) {
    if (deviceId.empty()) Refuse(BackendErrorCode::InvalidParams, "the device id must not be empty");
    SqliteStatement holder(db_->Handle(),
                           "SELECT player_id FROM device_links WHERE title_id = ? AND kind = ? AND device_id = ?");
    holder.Bind(1, s.titleId).Bind(2, kind).Bind(3, deviceId);
    if (holder.Step()) {
        // A repeated link of the player's own device succeeds without a write, whatever forceLink
        // says.
        if (holder.Text(0) == s.playerId) return Json::object();
        if (!forceLink) Refuse(BackendErrorCode::LinkedAccountAlreadyClaimed, "the device belongs to another player");
    }
    // OR REPLACE is what moves a device to a new player under forceLink. There is no separate
    // DELETE, so this depends on title, kind and device id being unique together in the table.
    SqliteStatement(db_->Handle(),
                    "INSERT OR REPLACE INTO device_links (title_id, kind, device_id, player_id) VALUES (?, ?, ?, ?)")
        .Bind(1, s.titleId)
        .Bind(2, kind)
        .Bind(3, deviceId)
        .Bind(4, s.playerId)
        .Run();
    return Json::object();
}

Json EmbeddedBackendServer::LinkAndroidDeviceId(const Session& s, const Json& request) {
    auto link = request.get<LinkAndroidDeviceIdRequest>();
    // The kind is stored with the link, so PlayerOfDevice finds this device only when it is given
    // the same text.
    return LinkDevice(s, "android", link.AndroidDeviceId, link.ForceLink);
}

Json EmbeddedBackendServer::LinkIosDeviceId(const Session& s, const Json& request) {
    auto link = request.get<LinkIosDeviceIdRequest>();
    return LinkDevice(s, "ios", link.DeviceId, link.ForceLink);
}

// ---- the directory's levers ----

EmbeddedBackendServer::SocialAccount EmbeddedBackendServer::SocialSignIn(const std::string& name) {
    // Serves as both sign-in and sign-up: a known name gets its existing id back, a new name gets
    // an account. Names are compared after trimming, so outer spaces do not create a second
    // account. The length check comes before the lock and the transaction, so a rejected name
    // touches nothing.
    const std::string trimmed = TrimName(name);
    if (trimmed.empty() || trimmed.size() > kMaxSocialName)
        throw std::invalid_argument("a social account's name has 1 to 64 characters");
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SocialAccount account{"", trimmed, ""};
    SqliteStatement find(db_->Handle(), "SELECT social_id FROM social_accounts WHERE name = ?");
    find.Bind(1, trimmed);
    if (find.Step()) {
        account.id = find.Text(0);
    } else {
        account.id = "S" + NewId(15);
        SqliteStatement(db_->Handle(), "INSERT INTO social_accounts (social_id, name, created) VALUES (?, ?, ?)")
            .Bind(1, account.id)
            .Bind(2, trimmed)
            .Bind(3, NowLocked())
            .Run();
    }
    // Both branches end in a fresh token. Earlier tokens of the account are left alone and keep
    // working until RevokeSocialToken removes them.
    account.accessToken = NewId(40);
    SqliteStatement(db_->Handle(), "INSERT INTO social_tokens (token, social_id) VALUES (?, ?)")
        .Bind(1, account.accessToken)
        .Bind(2, account.id)
        .Run();
    tx.Commit();
    return account;
}

// Stores the friendship as two rows, one in each direction, because GetFriendLeaderboard follows
// it only from social_id to friend_id. With a single row, just one of the two would see the other.
// OR IGNORE skips a row that would break a uniqueness rule instead of failing.
void EmbeddedBackendServer::AddSocialFriends(const std::string& socialId, const std::string& otherSocialId) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    for (const auto& [a, b] : {std::pair{socialId, otherSocialId}, std::pair{otherSocialId, socialId}})
        SqliteStatement(db_->Handle(), "INSERT OR IGNORE INTO social_friends (social_id, friend_id) VALUES (?, ?)")
            .Bind(1, a)
            .Bind(2, b)
            .Run();
    tx.Commit();
}

// Removes this one token, after which SocialIdOfToken no longer finds it. The account, its other
// tokens, its links and sessions already opened stay as they are. An unknown token deletes
// nothing.
void EmbeddedBackendServer::RevokeSocialToken(const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SqliteStatement(db_->Handle(), "DELETE FROM social_tokens WHERE token = ?").Bind(1, accessToken).Run();
    tx.Commit();
}

// Reads the link alone: the player's deleted flag is not consulted, whereas the lookup of
// LoginWithFacebook selects it. It takes mutex_ itself, unlike helpers such as SocialIdOfToken
// that leave locking to the caller.
std::optional<std::string> EmbeddedBackendServer::PlayerOfSocialId(const std::string& titleId,
                                                                   const std::string& socialId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_->Handle(), "SELECT player_id FROM social_links WHERE title_id = ? AND social_id = ?");
    find.Bind(1, titleId).Bind(2, socialId);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

// All three parts must match what LinkDevice stored, including the kind, which is android or ios
// for the links made through the two request handlers. No match gives an empty result, not an
// error.
std::optional<std::string> EmbeddedBackendServer::PlayerOfDevice(const std::string& titleId, const std::string& kind,
                                                                 const std::string& deviceId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_->Handle(),
                         "SELECT player_id FROM device_links WHERE title_id = ? AND kind = ? AND device_id = ?");
    find.Bind(1, titleId).Bind(2, kind).Bind(3, deviceId);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

}  // namespace platform::sdk::backend
