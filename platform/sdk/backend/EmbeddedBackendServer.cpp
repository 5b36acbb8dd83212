/*
 * Answers backend calls by wire name against a SQLite store. Handle takes the lock, journals the
 * call and opens a transaction, then Dispatch either runs a login or turns the ticket into a
 * Session and passes that to the matching method. Methods refuse by throwing, so control leaves
 * before the commit, and Handle turns the exception into a failed outcome. Cloud functions reach
 * the same store through FunctionContext, inside the transaction of the call that started them.
 * Helpers whose names end in Locked take no lock and open no transaction, so their caller must
 * already hold mutex_.
 */
#include "platform/sdk/backend/EmbeddedBackendServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/sdk/backend/ServerRefusal.h"
#include "platform/sdk/backend/Sqlite.h"

namespace platform::sdk::backend {

namespace {

// Runs at each open, which is why every statement says IF NOT EXISTS. That clause also means an
// edited column list does not reach a table that already exists. Outside ids are keyed together
// with title_id, so one custom id may name different players in two titles. In social_links the
// primary key and the UNIQUE clause together keep the link one to one within a title. The
// statistics_board index holds a statistic's rows from the highest value down, with ties ordered
// by player_id.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS players (
    player_id TEXT PRIMARY KEY, title_id TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0,
    data_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS custom_ids (
    title_id TEXT NOT NULL, custom_id TEXT NOT NULL, player_id TEXT NOT NULL, PRIMARY KEY (title_id, custom_id));
CREATE TABLE IF NOT EXISTS device_links (
    title_id TEXT NOT NULL, kind TEXT NOT NULL, device_id TEXT NOT NULL, player_id TEXT NOT NULL,
    PRIMARY KEY (title_id, kind, device_id));
CREATE TABLE IF NOT EXISTS sessions (
    ticket TEXT PRIMARY KEY, player_id TEXT NOT NULL, title_id TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS title_data (
    title_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (title_id, key));
CREATE TABLE IF NOT EXISTS user_data (
    player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, permission TEXT NOT NULL,
    updated INTEGER NOT NULL, PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS statistics (
    player_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL, version INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player_id, name));
CREATE TABLE IF NOT EXISTS function_state (
    owner TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (owner, name));
CREATE TABLE IF NOT EXISTS reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, kind TEXT NOT NULL, body TEXT NOT NULL,
    at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS statistics_board ON statistics (name, value DESC, player_id);
CREATE TABLE IF NOT EXISTS social_accounts (
    social_id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS social_tokens (token TEXT PRIMARY KEY, social_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_friends (
    social_id TEXT NOT NULL, friend_id TEXT NOT NULL, PRIMARY KEY (social_id, friend_id));
CREATE TABLE IF NOT EXISTS social_links (
    title_id TEXT NOT NULL, social_id TEXT NOT NULL, player_id TEXT NOT NULL, PRIMARY KEY (title_id, social_id),
    UNIQUE (title_id, player_id));
)";

// Title-wide values share the function_state table with player values, and the prefix keeps the
// two kinds of owner apart: title "AB" owns its rows as "title:AB", while an id from NewId holds
// hex digits only.
std::string TitleOwner(const std::string& titleId) { return "title:" + titleId; }

// Both wire names lead to the same ExecuteFunction method. Requests under either name carry a
// FunctionName, which the journal and the answer delays also look at.
bool IsFunctionCall(const std::string& call) {
    return call == calls::kExecuteFunction || call == calls::kExecuteCloudScript;
}

// On reaching this size the journal loses its oldest 50,000 entries in one go, so the cost of
// shifting the vector is not paid on each call.
constexpr size_t kJournalLimit = 100000;

// Longest accepted display name, in bytes (UTF-8); the shortest is 3.
constexpr size_t kMaxDisplayName = 25;

}  // namespace

// ---- FunctionContext ----

int64_t FunctionContext::Now() const { return server_.NowLocked(); }
// The owner is the player id fixed when the context was made, so a handler cannot name another
// player here.
Json FunctionContext::State(const std::string& name) const { return server_.StateLocked(playerId_, name); }
void FunctionContext::SetState(const std::string& name, const Json& value) {
    server_.SetStateLocked(playerId_, name, value);
}
Json FunctionContext::TitleState(const std::string& name) const {
    return server_.StateLocked(TitleOwner(titleId_), name);
}
void FunctionContext::SetTitleState(const std::string& name, const Json& value) {
    server_.SetStateLocked(TitleOwner(titleId_), name, value);
}
std::optional<std::string> FunctionContext::TitleData(const std::string& key) const {
    return server_.TitleDataLocked(titleId_, key);
}
// Looks for the player's own setting first, then the shared one stored under the bare key
// "country:", then falls back to "US". With "country:" set to "DE" and nothing stored for the
// player, the answer is "DE".
std::string FunctionContext::Country() const {
    if (auto own = server_.SettingLocked("country:" + playerId_)) return *own;
    return server_.SettingLocked("country:").value_or("US");
}
std::optional<std::string> FunctionContext::LiveVersion(const std::string& bundleId) const {
    return server_.SettingLocked("version:" + bundleId);
}
// The row is written inside the running call, so it disappears with the handler's other changes if
// the handler ends in FunctionThrow or FunctionUndo.
void FunctionContext::AddReport(const std::string& kind, const Json& body) {
    SqliteStatement(server_.db_->Handle(), "INSERT INTO reports (player_id, kind, body, at) VALUES (?, ?, ?, ?)")
        .Bind(1, playerId_)
        .Bind(2, kind)
        .Bind(3, body.dump())
        .Bind(4, server_.NowLocked())
        .Run();
}
// This generator starts from the fixed seed 1, so the same draws in the same order give the same
// numbers after each start until SetRandomSeed changes it. Its state lives in memory, so numbers
// drawn by a handler that is rolled back stay used up.
std::mt19937_64& FunctionContext::Random() { return server_.random_; }

// ---- the server ----

EmbeddedBackendServer::EmbeddedBackendServer(const std::string& databasePath)
    : db_(std::make_unique<SqliteDatabase>(databasePath)), random_(1) {
    if (databasePath != kInMemory) {
        db_->Exec("PRAGMA journal_mode=WAL");
        db_->Exec("PRAGMA synchronous=FULL");
    }
    CreateSchema();
}

EmbeddedBackendServer::~EmbeddedBackendServer() = default;

// Creates whatever tables are absent and checks the version in one transaction. A store from a
// newer server is refused by an exception before the commit, and since this runs in the
// constructor, no server object comes to exist.
void EmbeddedBackendServer::CreateSchema() {
    SqliteTransaction tx(*db_);
    db_->Exec(kSchema);
    SqliteStatement read(db_->Handle(), "SELECT version FROM schema_version");
    // No row means the store is new, so it is stamped with the current version. The table is meant
    // to hold this single row, and the readers look at the first one only.
    if (!read.Step()) {
        SqliteStatement(db_->Handle(), "INSERT INTO schema_version (version) VALUES (?)").Bind(1, kSchemaVersion).Run();
    } else if (read.Int(0) > kSchemaVersion) {
        throw SqliteError("the backend database has schema version " + std::to_string(read.Int(0)) +
                          ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    tx.Commit();
}

int EmbeddedBackendServer::SchemaVersion() const {
    std::lock_guard lock(mutex_);
    SqliteStatement read(db_->Handle(), "SELECT version FROM schema_version");
    return read.Step() ? static_cast<int>(read.Int(0)) : 0;
}

CallOutcome EmbeddedBackendServer::Handle(const std::string& session, const std::string& call, const Json& request) {
    std::lock_guard lock(mutex_);
    // The function name is added only when it is a string. A malformed request is still
    // journalled, under the bare call name.
    std::string entry = call;
    if (IsFunctionCall(call) && request.is_object()) {
        auto name = request.find("FunctionName");
        if (name != request.end() && name->is_string()) entry += ":" + name->get<std::string>();
    }
    // A server that runs for long keeps only the newer half of a full journal.
    if (journal_.size() >= kJournalLimit) journal_.erase(journal_.begin(), journal_.begin() + kJournalLimit / 2);
    // The entry is added before the call runs and lives outside the transaction, so refused and
    // failed calls are counted too.
    journal_.push_back(entry);
    // The handlers go from specific to general: a refusal keeps its own error, a storage error
    // becomes InternalServerError, and other standard exceptions count as a bad request. An
    // exception thrown by Dispatch skips the commit, so the call's earlier writes are not kept.
    try {
        SqliteTransaction tx(*db_);
        Json data = Dispatch(session, call, request);
        tx.Commit();
        return CallOutcome::Ok(std::move(data));
    } catch (const CallFailure& failure) {
        return CallOutcome::Fail(failure.error);
    } catch (const SqliteError& e) {
        return CallOutcome::Fail(BackendError::Make(BackendErrorCode::InternalServerError, e.what()));
    } catch (const std::exception& e) {
        // A request that does not read as its record (wrong types, numbers out of range).
        return CallOutcome::Fail(BackendError::Make(BackendErrorCode::InvalidParams, e.what()));
    }
}

// The two logins are taken out first because they are what creates a session. Everything in the
// table needs one, and its methods receive the Session rather than the ticket, so they act for the
// player the ticket belongs to.
Json EmbeddedBackendServer::Dispatch(const std::string& session, const std::string& call, const Json& request) {
    if (call == calls::kLoginWithCustomId) return Login(request);
    if (call == calls::kLoginWithFacebook) return LoginWithFacebook(request);
    using Method = Json (EmbeddedBackendServer::*)(const Session&, const Json&);
    // Built once, on the first call that is not a login. A new session call needs an entry here as
    // well as its method, or it answers UnknownCall.
    static const std::map<std::string, Method> methods = {
        {calls::kLinkCustomId, &EmbeddedBackendServer::LinkCustomId},
        {calls::kUpdateUserTitleDisplayName, &EmbeddedBackendServer::UpdateDisplayName},
        {calls::kGetPlayerProfile, &EmbeddedBackendServer::GetPlayerProfile},
        {calls::kGetTitleData, &EmbeddedBackendServer::GetTitleData},
        {calls::kGetUserData, &EmbeddedBackendServer::GetUserData},
        {calls::kUpdateUserData, &EmbeddedBackendServer::UpdateUserData},
        {calls::kUpdatePlayerStatistics, &EmbeddedBackendServer::UpdateStatistics},
        {calls::kGetPlayerStatistics, &EmbeddedBackendServer::GetStatistics},
        {calls::kExecuteFunction, &EmbeddedBackendServer::ExecuteFunction},
        {calls::kExecuteCloudScript, &EmbeddedBackendServer::ExecuteFunction},
        {calls::kGetLeaderboard, &EmbeddedBackendServer::GetLeaderboard},
        {calls::kGetLeaderboardAroundPlayer, &EmbeddedBackendServer::GetLeaderboardAroundPlayer},
        {calls::kGetFriendLeaderboard, &EmbeddedBackendServer::GetFriendLeaderboard},
        {calls::kLinkFacebookAccount, &EmbeddedBackendServer::LinkFacebookAccount},
        {calls::kUnlinkFacebookAccount, &EmbeddedBackendServer::UnlinkFacebookAccount},
        {calls::kLinkAndroidDeviceId, &EmbeddedBackendServer::LinkAndroidDeviceId},
        {calls::kLinkIosDeviceId, &EmbeddedBackendServer::LinkIosDeviceId},
    };
    auto method = methods.find(call);
    // The name is checked before the session, so an unknown call answers UnknownCall even without
    // a valid ticket. Execution does not go past a Refuse, which is why the iterator can be used
    // below without another check.
    if (method == methods.end()) Refuse(BackendErrorCode::UnknownCall, "no call named \"" + call + "\"");
    Session s = RequireSession(session);
    return (this->*method->second)(s, request);
}

// Turns a ticket into the player and title stored with it at login. The deleted flag is read
// afresh on each call, so deleting an account also stops tickets handed out earlier, not just new
// logins.
EmbeddedBackendServer::Session EmbeddedBackendServer::RequireSession(const std::string& session) {
    if (session.empty()) Refuse(BackendErrorCode::NotAuthenticated, "this call needs a logged-in player");
    SqliteStatement find(db_->Handle(),
                         "SELECT s.player_id, s.title_id, p.deleted FROM sessions s JOIN players p "
                         "ON p.player_id = s.player_id WHERE s.ticket = ?");
    find.Bind(1, session);
    if (!find.Step()) Refuse(BackendErrorCode::NotAuthenticated, "the session is not known");
    if (find.Int(2) != 0) Refuse(BackendErrorCode::AccountDeleted, "the account was deleted");
    return {find.Text(0), find.Text(1)};
}

// Builds the id from 32-bit draws, eight hex digits from each, lowest four bits first: a draw of
// 0x1A gives "A1000000". Sixteen digits take two draws; ten digits take all of the first and two
// digits of the second.
std::string EmbeddedBackendServer::NewId(size_t hexDigits) {
    static const char* digits = "0123456789ABCDEF";
    // Ids and session tickets come from the system's random source, never from a seeded generator.
    std::random_device source;
    std::string id;
    while (id.size() < hexDigits) {
        uint32_t bits = source();
        for (int i = 0; i < 8 && id.size() < hexDigits; ++i, bits >>= 4) id += digits[bits & 15];
    }
    return id;
}

// Refuses with AccountNotFound when the player has no row, so callers get either a filled profile
// or an exception.
Json EmbeddedBackendServer::ProfileOf(const std::string& playerId) {
    SqliteStatement find(db_->Handle(), "SELECT display_name, avatar_url FROM players WHERE player_id = ?");
    find.Bind(1, playerId);
    if (!find.Step()) Refuse(BackendErrorCode::AccountNotFound, "no such player");
    return PlayerProfileModel{playerId, find.Text(0), find.Text(1)};
}

// Checks the request and hands LogInLinked the SQL for custom ids. Both ids must be non-empty,
// since together they form the key of the link row.
Json EmbeddedBackendServer::Login(const Json& request) {
    auto login = request.get<LoginWithCustomIdRequest>();
    if (login.TitleId.empty()) Refuse(BackendErrorCode::InvalidTitleId, "a title id is required");
    if (login.CustomId.empty()) Refuse(BackendErrorCode::InvalidParams, "CustomId must not be empty");

    return LogInLinked(
        "SELECT c.player_id, p.deleted FROM custom_ids c JOIN players p ON p.player_id = c.player_id "
        "WHERE c.title_id = ? AND c.custom_id = ?",
        "INSERT INTO custom_ids (title_id, custom_id, player_id) VALUES (?, ?, ?)", login.TitleId, login.CustomId,
        login.CreateAccount, login.InfoRequestParameters, "no account has that custom id");
}

// The SQL passed in must keep to a fixed shape. findSql binds the title and the outside id and
// yields the player id in column 0 and the deleted flag in column 1; linkSql binds title, outside
// id and player id in that order. A statement with another order would link or return the wrong
// values.
LoginResult EmbeddedBackendServer::LogInLinked(const char* findSql, const char* linkSql, const std::string& titleId,
                                               const std::string& id, bool createAccount, const InfoRequestParams& info,
                                               const char* notFound) {
    LoginResult result;
    SqliteStatement find(db_->Handle(), findSql);
    find.Bind(1, titleId).Bind(2, id);
    if (find.Step()) {
        // The link row outlives a deletion, so a deleted player's custom id keeps answering
        // AccountDeleted. It does not lead to a fresh account, even when the request allows
        // creating one.
        if (find.Int(1) != 0) Refuse(BackendErrorCode::AccountDeleted, "the account was deleted");
        result.PlayFabId = find.Text(0);
    } else if (!createAccount) {
        Refuse(BackendErrorCode::AccountNotFound, notFound);
    } else {
        // The player row and its link row are written in the transaction of the same call, so an
        // account is not left behind without the id that finds it.
        result.PlayFabId = NewId(16);
        result.NewlyCreated = true;
        SqliteStatement(db_->Handle(), "INSERT INTO players (player_id, title_id, created) VALUES (?, ?, ?)")
            .Bind(1, result.PlayFabId)
            .Bind(2, titleId)
            .Bind(3, NowLocked())
            .Run();
        SqliteStatement(db_->Handle(), linkSql).Bind(1, titleId).Bind(2, id).Bind(3, result.PlayFabId).Run();
    }
    // The session comes after the player row because RequireSession joins the two tables; a ticket
    // whose player has no row counts as unknown.
    result.SessionTicket = NewSession(result.PlayFabId, titleId);
    // The profile and account info are read only when asked for. For a new account they see the
    // rows inserted just above, because the reads run in the same transaction.
    CombinedInfoPayload payload;
    if (info.GetPlayerProfile) payload.PlayerProfile = ProfileOf(result.PlayFabId);
    if (info.GetUserAccountInfo) payload.AccountInfo = AccountInfoOf(titleId, result.PlayFabId);
    result.InfoResultPayload = payload;
    return result;
}

Json EmbeddedBackendServer::LinkCustomId(const Session& s, const Json& request) {
    auto link = request.get<LinkCustomIdRequest>();
    if (link.CustomId.empty()) Refuse(BackendErrorCode::InvalidParams, "CustomId must not be empty");
    // Three cases when the id is taken: the caller already holds it and nothing needs doing, so a
    // repeated request succeeds; another player holds it and the call is refused; or ForceLink is
    // set and the id moves to the caller. PlayerOfCustomId locks mutex_ again while Handle holds
    // it, which works only because the mutex is recursive.
    if (auto holder = PlayerOfCustomId(s.titleId, link.CustomId)) {
        if (*holder == s.playerId) return Json::object();
        if (!link.ForceLink)
            Refuse(BackendErrorCode::LinkedAccountAlreadyClaimed, "the custom id belongs to another account");
    }
    // The key is the title and custom id, so REPLACE takes the id from its former holder. It
    // leaves the caller's other custom ids in place, so one player may have several.
    SqliteStatement(db_->Handle(),
                    "INSERT OR REPLACE INTO custom_ids (title_id, custom_id, player_id) VALUES (?, ?, ?)")
        .Bind(1, s.titleId)
        .Bind(2, link.CustomId)
        .Bind(3, s.playerId)
        .Run();
    return Json::object();
}

Json EmbeddedBackendServer::UpdateDisplayName(const Session& s, const Json& request) {
    auto update = request.get<UpdateUserTitleDisplayNameRequest>();
    // The size is counted in bytes, so accented letters weigh more: "José" counts as 5. Nothing
    // here or in the schema makes display names unique.
    if (update.DisplayName.size() < 3 || update.DisplayName.size() > kMaxDisplayName)
        Refuse(BackendErrorCode::InvalidDisplayName, "a display name has 3 to 25 characters");
    SqliteStatement(db_->Handle(), "UPDATE players SET display_name = ? WHERE player_id = ?")
        .Bind(1, update.DisplayName)
        .Bind(2, s.playerId)
        .Run();
    return UpdateUserTitleDisplayNameResult{update.DisplayName};
}

Json EmbeddedBackendServer::GetPlayerProfile(const Session& s, const Json& request) {
    auto ask = request.get<GetPlayerProfileRequest>();
    // An empty PlayFabId means the caller's own profile.
    std::string playerId = ask.PlayFabId.empty() ? s.playerId : ask.PlayFabId;
    return Json{{"PlayerProfile", ProfileOf(playerId)}};
}

Json EmbeddedBackendServer::GetTitleData(const Session& s, const Json& request) {
    auto ask = request.get<GetTitleDataRequest>();
    GetTitleDataResult result;
    // No keys means everything the title serves. The stored entries go in first and emplace does
    // not overwrite a key already present, so a default fills only the gaps. Swapping the two
    // steps or assigning the defaults would hide the title's own values.
    if (ask.Keys.empty()) {
        SqliteStatement all(db_->Handle(), "SELECT key, value FROM title_data WHERE title_id = ?");
        all.Bind(1, s.titleId);
        while (all.Step()) result.Data[all.Text(0)] = all.Text(1);
        for (const auto& [key, value] : defaultTitleData_) result.Data.emplace(key, value);
    } else {
        for (const auto& key : ask.Keys) {
            // A key with neither a stored value nor a default is left out of the answer; it does
            // not fail the call.
            if (auto value = TitleDataLocked(s.titleId, key)) result.Data[key] = *value;
        }
    }
    return result;
}

Json EmbeddedBackendServer::GetUserData(const Session& s, const Json& request) {
    auto ask = request.get<GetUserDataRequest>();
    std::string playerId = ask.PlayFabId.empty() ? s.playerId : ask.PlayFabId;
    bool own = playerId == s.playerId;
    // The title is part of the condition, so a player of another title is reported as not found.
    // The version comes back with the data even when no record matches.
    SqliteStatement player(db_->Handle(), "SELECT data_version FROM players WHERE player_id = ? AND title_id = ?");
    player.Bind(1, playerId).Bind(2, s.titleId);
    if (!player.Step()) Refuse(BackendErrorCode::AccountNotFound, "no such player");
    GetUserDataResult result;
    result.DataVersion = static_cast<uint32_t>(player.Int(0));
    // An empty set stands for no filter. Private records of another player are left out without an
    // error, so the reader cannot tell them from keys that do not exist.
    std::set<std::string> wanted(ask.Keys.begin(), ask.Keys.end());
    SqliteStatement rows(db_->Handle(), "SELECT key, value, permission, updated FROM user_data WHERE player_id = ?");
    rows.Bind(1, playerId);
    while (rows.Step()) {
        std::string key = rows.Text(0);
        if (!wanted.empty() && !wanted.count(key)) continue;
        UserDataRecord record{rows.Text(1), rows.Text(2), rows.Int(3)};
        // Another player's private data stays private.
        if (!own && record.Permission != "Public") continue;
        result.Data[key] = record;
    }
    return result;
}

Json EmbeddedBackendServer::UpdateUserData(const Session& s, const Json& request) {
    auto update = request.get<UpdateUserDataRequest>();
    if (update.Permission != "Private" && update.Permission != "Public")
        Refuse(BackendErrorCode::InvalidParams, "Permission must be \"Private\" or \"Public\"");
    // Writing replaces the whole record, so the request's permission applies to every key it
    // writes, including those stored earlier under another one. An empty key met halfway throws,
    // and the keys already written in this call are not committed.
    for (const auto& [key, value] : update.Data) {
        if (key.empty()) Refuse(BackendErrorCode::InvalidParams, "a user data key must not be empty");
        SqliteStatement(db_->Handle(),
                        "INSERT OR REPLACE INTO user_data (player_id, key, value, permission, updated) "
                        "VALUES (?, ?, ?, ?, ?)")
            .Bind(1, s.playerId)
            .Bind(2, key)
            .Bind(3, value)
            .Bind(4, update.Permission)
            .Bind(5, NowLocked())
            .Run();
    }
    // Removal follows writing, so a key listed in both Data and KeysToRemove ends up deleted.
    // Removing a key that is not stored does nothing.
    for (const auto& key : update.KeysToRemove) {
        SqliteStatement(db_->Handle(), "DELETE FROM user_data WHERE player_id = ? AND key = ?")
            .Bind(1, s.playerId)
            .Bind(2, key)
            .Run();
    }
    // The version grows by one for each successful call, not for each key: a request with three
    // keys takes it from 4 to 5, and so does an empty one. It is read back afterwards so that the
    // answer carries the stored number.
    SqliteStatement(db_->Handle(), "UPDATE players SET data_version = data_version + 1 WHERE player_id = ?")
        .Bind(1, s.playerId)
        .Run();
    SqliteStatement version(db_->Handle(), "SELECT data_version FROM players WHERE player_id = ?");
    version.Bind(1, s.playerId).Step();
    return UpdateUserDataResult{static_cast<uint32_t>(version.Int(0))};
}

Json EmbeddedBackendServer::UpdateStatistics(const Session& s, const Json& request) {
    auto update = request.get<UpdatePlayerStatisticsRequest>();
    for (const auto& stat : update.Statistics) {
        if (stat.StatisticName.empty()) Refuse(BackendErrorCode::InvalidParams, "a statistic needs a name");
        // The new value overwrites the old one, with no sum or maximum: 50 stored and 30 sent
        // leaves 30. The upsert touches only the value column; INSERT OR REPLACE would make a new
        // row and set version back to its default of 0. If a request repeats a name, its last
        // entry wins.
        SqliteStatement(db_->Handle(),
                        "INSERT INTO statistics (player_id, name, value) VALUES (?, ?, ?) "
                        "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value")
            .Bind(1, s.playerId)
            .Bind(2, stat.StatisticName)
            .Bind(3, static_cast<int64_t>(stat.Value))
            .Run();
    }
    return Json::object();
}

Json EmbeddedBackendServer::GetStatistics(const Session& s, const Json& request) {
    auto ask = request.get<GetPlayerStatisticsRequest>();
    std::set<std::string> wanted(ask.StatisticNames.begin(), ask.StatisticNames.end());
    GetPlayerStatisticsResult result;
    SqliteStatement rows(db_->Handle(),
                         "SELECT name, value, version FROM statistics WHERE player_id = ? ORDER BY name");
    rows.Bind(1, s.playerId);
    while (rows.Step()) {
        std::string name = rows.Text(0);
        // As with user data, an empty list of names returns all the player's statistics, and names
        // without a row are left out.
        if (!wanted.empty() && !wanted.count(name)) continue;
        result.Statistics.push_back({name, static_cast<int32_t>(rows.Int(1)), static_cast<uint32_t>(rows.Int(2))});
    }
    return result;
}

Json EmbeddedBackendServer::ExecuteFunction(const Session& s, const Json& request) {
    if (!request.is_object()) Refuse(BackendErrorCode::InvalidParams, "the request must be a JSON object");
    // A missing name becomes "" and is refused on the next line, while a name that is not a string
    // throws and reaches the client as InvalidParams.
    std::string name = request.value("FunctionName", "");
    if (name.empty()) Refuse(BackendErrorCode::InvalidParams, "FunctionName must not be empty");
    // A request without arguments gives the handler a JSON null, so handlers must accept null.
    Json args = request.contains("FunctionParameter") ? request["FunctionParameter"] : Json();
    FunctionCallResult result;
    result.FunctionName = name;
    auto function = functions_.find(name);
    if (function == functions_.end()) {
        // An unknown function is not a refusal. The call itself succeeds and the error travels
        // inside the result, as it does for functions that throw.
        result.Error = FunctionError{"CloudScriptNotFound", "No function named " + name + " was found to execute"};
        return result;
    }
    FunctionContext context(*this, s.playerId, s.titleId);
    // The savepoint lets the handler's writes be undone alone while the call's transaction goes on
    // to commit and the client still gets an Ok outcome. ROLLBACK TO undoes the writes but leaves
    // the savepoint open, so each rollback is followed by a RELEASE. FunctionThrow must be caught
    // before std::exception, its base, or its error name would be lost. A SqliteError is passed
    // on, so the whole call fails.
    db_->Exec("SAVEPOINT function_call");
    try {
        result.FunctionResult = function->second(context, args);
        db_->Exec("RELEASE function_call");
    } catch (const FunctionUndo& undo) {
        db_->Exec("ROLLBACK TO function_call");
        db_->Exec("RELEASE function_call");
        result.FunctionResult = undo.result;
    } catch (const FunctionThrow& thrown) {
        db_->Exec("ROLLBACK TO function_call");
        db_->Exec("RELEASE function_call");
        result.Error = FunctionError{thrown.name, thrown.what()};
    } catch (const SqliteError&) {
        throw;
    } catch (const std::exception& e) {
        db_->Exec("ROLLBACK TO function_call");
        db_->Exec("RELEASE function_call");
        result.Error = FunctionError{"FunctionExecutionError", e.what()};
    }
    return result;
}

// Registering a name again replaces its handler. Handlers are kept in memory only, so they must be
// registered after each start. They run with the server's lock held, so a slow one holds up calls
// from other threads.
void EmbeddedBackendServer::RegisterFunction(const std::string& name, FunctionHandler handler) {
    std::lock_guard lock(mutex_);
    functions_[name] = std::move(handler);
}

bool EmbeddedBackendServer::HasFunction(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return functions_.count(name) != 0;
}

std::vector<std::string> EmbeddedBackendServer::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

size_t EmbeddedBackendServer::CountOf(const std::string& call, const std::string& functionName) const {
    std::lock_guard lock(mutex_);
    // With a function name the match is exact. Without one, the bare entry and those with a
    // function name both count, so "ExecuteFunction" also counts "ExecuteFunction:Spin". The colon
    // in the prefix keeps out calls whose names merely begin the same way. Entries dropped from a
    // full journal are no longer counted.
    std::string wanted = functionName.empty() ? call : call + ":" + functionName;
    size_t count = 0;
    for (const auto& entry : journal_) {
        if (entry == wanted || (functionName.empty() && entry.rfind(call + ":", 0) == 0)) ++count;
    }
    return count;
}

// ---- levers ----

void EmbeddedBackendServer::SetDefaultTitleData(const std::string& key, const std::string& value) {
    // Defaults are held in memory and never written to the title_data table, so they must be given
    // again after each start.
    std::lock_guard lock(mutex_);
    defaultTitleData_[key] = value;
}

void EmbeddedBackendServer::SetTitleData(const std::string& titleId, const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SqliteStatement(db_->Handle(), "INSERT OR REPLACE INTO title_data (title_id, key, value) VALUES (?, ?, ?)")
        .Bind(1, titleId)
        .Bind(2, key)
        .Bind(3, value)
        .Run();
    tx.Commit();
}

void EmbeddedBackendServer::SetWallet(const std::string& playerId, int64_t credits, int64_t withdrawn) {
    // Replaces the whole "wallet" value, so any other field stored in it is lost. Functions read
    // the same value through State("wallet").
    SetPlayerState(playerId, "wallet", Json{{"glimmetCredits", credits}, {"creditsWithdrawn", withdrawn}});
}

void EmbeddedBackendServer::SetLiveVersion(const std::string& bundleId, const std::string& version) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SetSettingLocked("version:" + bundleId, version);
    tx.Commit();
}

void EmbeddedBackendServer::SetCountry(const std::string& playerId, const std::string& country) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    // An empty playerId gives the key "country:", which is exactly the one
    // FunctionContext::Country falls back to.
    SetSettingLocked("country:" + playerId, country);
    tx.Commit();
}

void EmbeddedBackendServer::AdvanceClock(int64_t seconds) {
    std::lock_guard lock(mutex_);
    // Steps add up: 60 and then -10 leave the clock 50 seconds ahead. The offset is not stored, so
    // a new server object starts from 0.
    clockOffset_ += seconds;
}

void EmbeddedBackendServer::SetClock(std::function<int64_t()> now) {
    std::lock_guard lock(mutex_);
    // The offset stays in force on top of the new source. An empty function brings back the system
    // clock.
    clock_ = std::move(now);
}

int64_t EmbeddedBackendServer::Now() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

// With a source that returns 1000 and an offset of 50 the result is 1050. The source is called
// while the lock is held.
int64_t EmbeddedBackendServer::NowLocked() const {
    int64_t base =
        clock_ ? clock_()
               : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                     .count();
    return base + clockOffset_;
}

void EmbeddedBackendServer::SetRandomSeed(uint64_t seed) {
    std::lock_guard lock(mutex_);
    random_.seed(seed);
}

void EmbeddedBackendServer::DeleteAccount(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    // Only the flag changes. The rows stay, so the account's ids still lead to it and its logins
    // and sessions can be told that it was deleted. An id that matches no player changes nothing
    // and raises no error.
    SqliteStatement(db_->Handle(), "UPDATE players SET deleted = 1 WHERE player_id = ?").Bind(1, playerId).Run();
    tx.Commit();
}

void EmbeddedBackendServer::SetAnswerDelay(const std::string& callOrFunction, double seconds) {
    std::lock_guard lock(mutex_);
    // Zero and negative values remove the entry, so the map holds positive waits only. Calls and
    // functions share this one map of names.
    if (seconds <= 0) {
        answerDelays_.erase(callOrFunction);
    } else {
        answerDelays_[callOrFunction] = seconds;
    }
}

// Only reports the wait, so the caller can do its waiting without holding the server's lock. When
// both the call and the function have an entry the longer one counts: 0.5 for the call and 2 for
// the function give 2, not 2.5.
double EmbeddedBackendServer::AnswerDelay(const std::string& call, const Json& request) const {
    std::lock_guard lock(mutex_);
    double delay = 0;
    if (auto it = answerDelays_.find(call); it != answerDelays_.end()) delay = it->second;
    if (IsFunctionCall(call) && request.is_object() && request.contains("FunctionName") &&
        request["FunctionName"].is_string()) {
        if (auto it = answerDelays_.find(request["FunctionName"].get<std::string>()); it != answerDelays_.end())
            delay = std::max(delay, it->second);
    }
    return delay;
}

// ---- reading the store ----

std::optional<std::string> EmbeddedBackendServer::PlayerOfCustomId(const std::string& titleId,
                                                                   const std::string& customId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_->Handle(), "SELECT player_id FROM custom_ids WHERE title_id = ? AND custom_id = ?");
    find.Bind(1, titleId).Bind(2, customId);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

Json EmbeddedBackendServer::PlayerState(const std::string& playerId, const std::string& name) const {
    std::lock_guard lock(mutex_);
    return StateLocked(playerId, name);
}

void EmbeddedBackendServer::SetPlayerState(const std::string& playerId, const std::string& name, const Json& value) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(*db_);
    SetStateLocked(playerId, name, value);
    tx.Commit();
}

std::vector<Json> EmbeddedBackendServer::Reports(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Json> reports;
    // The ids grow with each insert, so this order is the order of arrival even when the server
    // clock has been moved back.
    SqliteStatement rows(db_->Handle(), "SELECT player_id, body, at FROM reports WHERE kind = ? ORDER BY id");
    rows.Bind(1, kind);
    while (rows.Step()) {
        reports.push_back({{"player", rows.Text(0)}, {"body", Json::parse(rows.Text(1))}, {"at", rows.Int(2)}});
    }
    return reports;
}

// The owner is a player id or the result of TitleOwner. A missing row and a stored JSON null both
// come back as null, so a caller cannot tell them apart.
Json EmbeddedBackendServer::StateLocked(const std::string& owner, const std::string& name) const {
    SqliteStatement find(db_->Handle(), "SELECT value FROM function_state WHERE owner = ? AND name = ?");
    find.Bind(1, owner).Bind(2, name);
    if (!find.Step()) return Json();
    return Json::parse(find.Text(0));
}

// Leaves the transaction to its caller: Handle's for a cloud function, SetPlayerState's own for a
// tool. That is what allows a function's writes to be rolled back with it.
void EmbeddedBackendServer::SetStateLocked(const std::string& owner, const std::string& name, const Json& value) {
    SqliteStatement(db_->Handle(), "INSERT OR REPLACE INTO function_state (owner, name, value) VALUES (?, ?, ?)")
        .Bind(1, owner)
        .Bind(2, name)
        .Bind(3, value.dump())
        .Run();
}

std::optional<std::string> EmbeddedBackendServer::SettingLocked(const std::string& key) const {
    SqliteStatement find(db_->Handle(), "SELECT value FROM settings WHERE key = ?");
    find.Bind(1, key);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

void EmbeddedBackendServer::SetSettingLocked(const std::string& key, const std::string& value) {
    SqliteStatement(db_->Handle(), "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

std::optional<std::string> EmbeddedBackendServer::TitleDataLocked(const std::string& titleId,
                                                                  const std::string& key) const {
    SqliteStatement find(db_->Handle(), "SELECT value FROM title_data WHERE title_id = ? AND key = ?");
    find.Bind(1, titleId).Bind(2, key);
    if (!find.Step()) {
        // The default is used only when the title has no row for the key. A row holding an empty
        // text still counts as the title's own value and hides the default.
        auto fallback = defaultTitleData_.find(key);
        if (fallback == defaultTitleData_.end()) return std::nullopt;
        return fallback->second;
    }
    return find.Text(0);
}

}  // namespace platform::sdk::backend
