#pragma once
// The reference backend server: accounts (custom ids, device links, display names), title data,
// user data with permissions, statistics and their leaderboards, the social directory with its
// account links, sessions and a registry of cloud functions, kept in
// SQLite (a file in the data folder for the game, in memory for tests). Every call runs in one
// write transaction, so a killed process keeps every answer it gave and loses only the call under
// way; all SQL binds its values. A schema version table lets later code add tables.
//
// The server answers one call at a time (one lock), from any thread: the in-process client calls
// it on the main thread, the HTTP program from its worker threads. The caller of a cloud function
// is always the session's player; a function never learns a player from its arguments.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/backend/JsonBackendClient.h"

namespace platform::sdk::backend {

class SqliteDatabase;

// Thrown by a function handler: becomes the call's FunctionError {Error = name, Message}, and
// whatever the handler changed is rolled back.
struct FunctionThrow : std::runtime_error {
    FunctionThrow(std::string errorName, const std::string& message)
        : std::runtime_error(message), name(std::move(errorName)) {}
    std::string name;
};

// Thrown by a function handler: whatever the handler changed is rolled back and `result` is the
// function's answer (a refusal such as {"code":400,"error":"..."}).
struct FunctionUndo {
    Json result;
};

class EmbeddedBackendServer;

// What a cloud function sees of the server while it runs (inside the call's transaction).
class FunctionContext {
public:
    const std::string& PlayerId() const { return playerId_; }
    const std::string& TitleId() const { return titleId_; }
    // The server clock, Unix seconds.
    int64_t Now() const;
    // The player's stored value under `name` (null when none) and its replacement.
    Json State(const std::string& name) const;
    void SetState(const std::string& name, const Json& value);
    // A value of the title shared by all its players (null when none).
    Json TitleState(const std::string& name) const;
    void SetTitleState(const std::string& name, const Json& value);
    // The title data's text under `key`, if any.
    std::optional<std::string> TitleData(const std::string& key) const;
    // The player's country (the server setting, "US" unless a lever set another).
    std::string Country() const;
    // The live version of an app bundle, if the server has one.
    std::optional<std::string> LiveVersion(const std::string& bundleId) const;
    // Keeps a report of the player (kind = the function's name).
    void AddReport(const std::string& kind, const Json& body);
    std::mt19937_64& Random();

private:
    friend class EmbeddedBackendServer;
    FunctionContext(EmbeddedBackendServer& server, std::string playerId, std::string titleId)
        : server_(server), playerId_(std::move(playerId)), titleId_(std::move(titleId)) {}
    EmbeddedBackendServer& server_;
    std::string playerId_;
    std::string titleId_;
};

// A cloud function: its arguments as sent (any JSON value) in, its result out (null = none).
using FunctionHandler = std::function<Json(FunctionContext& context, const Json& args)>;

class EmbeddedBackendServer {
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kInMemory = ":memory:";

    // Opens (or makes) the store; a newer schema than this code knows is refused with an error.
    explicit EmbeddedBackendServer(const std::string& databasePath = kInMemory);
    ~EmbeddedBackendServer();
    EmbeddedBackendServer(const EmbeddedBackendServer&) = delete;
    EmbeddedBackendServer& operator=(const EmbeddedBackendServer&) = delete;

    int SchemaVersion() const;

    // Answers one call of a client. `session` is the ticket of a login ("" for none); `call` is a
    // wire name (calls::...). Unknown calls answer UnknownCall.
    CallOutcome Handle(const std::string& session, const std::string& call, const Json& request);

    void RegisterFunction(const std::string& name, FunctionHandler handler);
    bool HasFunction(const std::string& name) const;

    // The calls answered so far, in order: the call's wire name, and for a function call
    // "ExecuteFunction:<name>" / "ExecuteCloudScript:<name>". Once it holds 100,000 entries the
    // older half is dropped.
    std::vector<std::string> Journal() const;
    // How many calls named `call` were answered (with `functionName`, only that function's).
    size_t CountOf(const std::string& call, const std::string& functionName = "") const;

    // ---- levers for tests and tools ----
    void SetTitleData(const std::string& titleId, const std::string& key, const std::string& value);
    // Title data every title serves under `key` while it has no entry of its own (the game's shipped
    // configs, given at each start; a title's own entry always wins).
    void SetDefaultTitleData(const std::string& key, const std::string& value);
    void SetWallet(const std::string& playerId, int64_t credits, int64_t withdrawn);
    void SetLiveVersion(const std::string& bundleId, const std::string& version);
    // The country of one player; with playerId "" the default of every player without one.
    void SetCountry(const std::string& playerId, const std::string& country);
    // Moves the server clock on (or back, with a negative value).
    void AdvanceClock(int64_t seconds);
    // The clock's source, Unix seconds (the system clock by default).
    void SetClock(std::function<int64_t()> now);
    int64_t Now() const;
    void SetRandomSeed(uint64_t seed);
    // Marks an account deleted: its logins answer AccountDeleted.
    void DeleteAccount(const std::string& playerId);
    // A wait before the answer of a call or a function, by name (seconds, 0 clears it). The
    // in-process client adds it to the delay of its answer; the HTTP server sleeps that long.
    void SetAnswerDelay(const std::string& callOrFunction, double seconds);
    double AnswerDelay(const std::string& call, const Json& request) const;

    // ---- the social directory (the embedded stand-in of the social network) ----
    struct SocialAccount {
        std::string id;
        std::string name;
        // A fresh access token for the account; a secret, never logged.
        std::string accessToken;
    };
    // Signs in to the directory by name (trimmed, 1 to 64 bytes): the account of that name, made on
    // first use, with a new access token. Throws std::invalid_argument for a refused name.
    SocialAccount SocialSignIn(const std::string& name);
    // Makes two directory accounts friends of each other.
    void AddSocialFriends(const std::string& socialId, const std::string& otherSocialId);
    // The token is no longer honoured.
    void RevokeSocialToken(const std::string& accessToken);
    std::optional<std::string> PlayerOfSocialId(const std::string& titleId, const std::string& socialId) const;
    // The player a device ("android" or "ios") is linked to.
    std::optional<std::string> PlayerOfDevice(const std::string& titleId, const std::string& kind,
                                              const std::string& deviceId) const;

    // ---- leaderboards ----
    // Makes one player per entry (display name, value of `statistic`) in one transaction; returns
    // their ids in order (benchmarks and tests that need a crowd).
    std::vector<std::string> AddRankedPlayers(const std::string& titleId, const std::string& statistic,
                                              const std::vector<std::pair<std::string, int32_t>>& players);
    void SetAvatarUrl(const std::string& playerId, const std::string& url);

    // ---- reading the store (tests, tools) ----
    std::optional<std::string> PlayerOfCustomId(const std::string& titleId, const std::string& customId) const;
    Json PlayerState(const std::string& playerId, const std::string& name) const;
    void SetPlayerState(const std::string& playerId, const std::string& name, const Json& value);
    // The reports of a kind, oldest first, each {"player", "body", "at"}.
    std::vector<Json> Reports(const std::string& kind) const;

private:
    friend class FunctionContext;
    struct Session {
        std::string playerId;
        std::string titleId;
    };

    void CreateSchema();
    Json Dispatch(const std::string& session, const std::string& call, const Json& request);
    Session RequireSession(const std::string& session);
    Json Login(const Json& request);
    Json LinkCustomId(const Session& s, const Json& request);
    Json UpdateDisplayName(const Session& s, const Json& request);
    Json GetPlayerProfile(const Session& s, const Json& request);
    Json GetTitleData(const Session& s, const Json& request);
    Json GetUserData(const Session& s, const Json& request);
    Json UpdateUserData(const Session& s, const Json& request);
    Json UpdateStatistics(const Session& s, const Json& request);
    Json GetStatistics(const Session& s, const Json& request);
    Json ExecuteFunction(const Session& s, const Json& request);
    Json GetLeaderboard(const Session& s, const Json& request);
    Json GetLeaderboardAroundPlayer(const Session& s, const Json& request);
    Json GetFriendLeaderboard(const Session& s, const Json& request);
    Json LoginWithFacebook(const Json& request);
    Json LinkFacebookAccount(const Session& s, const Json& request);
    Json UnlinkFacebookAccount(const Session& s, const Json& request);
    Json LinkAndroidDeviceId(const Session& s, const Json& request);
    Json LinkIosDeviceId(const Session& s, const Json& request);
    Json LinkDevice(const Session& s, const std::string& kind, const std::string& deviceId, bool forceLink);
    // The account info of a login payload: the player id and, when linked, the social account.
    UserAccountInfo AccountInfoOf(const std::string& titleId, const std::string& playerId);
    std::optional<std::string> SocialIdOfToken(const std::string& accessToken);
    std::string NewSession(const std::string& playerId, const std::string& titleId);
    // The login of the player an outside id (a custom id, a social account) is linked to: found through
    // `findSql` (title id, id -> player id, deleted), or made with its link row (`linkSql`: title id, id,
    // player id) when the request may create an account; then a session and the requested payload.
    LoginResult LogInLinked(const char* findSql, const char* linkSql, const std::string& titleId, const std::string& id,
                            bool createAccount, const InfoRequestParams& info, const char* notFound);
    Json ProfileOf(const std::string& playerId);
    std::string NewId(size_t hexDigits);

    Json StateLocked(const std::string& owner, const std::string& name) const;
    void SetStateLocked(const std::string& owner, const std::string& name, const Json& value);
    std::optional<std::string> SettingLocked(const std::string& key) const;
    void SetSettingLocked(const std::string& key, const std::string& value);
    std::optional<std::string> TitleDataLocked(const std::string& titleId, const std::string& key) const;
    int64_t NowLocked() const;

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
    std::map<std::string, FunctionHandler> functions_;
    std::vector<std::string> journal_;
    std::map<std::string, double> answerDelays_;
    std::map<std::string, std::string> defaultTitleData_;
    std::function<int64_t()> clock_;
    int64_t clockOffset_ = 0;
    std::mt19937_64 random_;
};

}  // namespace platform::sdk::backend
