#pragma once
// The request and answer records of the backend calls. Field names are the wire names (PascalCase)
// and also the names saved records use (a saved profile keeps `InfoResultPayload` as it came), so
// they must not change. Reading JSON: a member missing (or null) keeps the record's default; a
// member of the wrong type, or a number that does not fit its field, throws nlohmann::json's
// exceptions. Optional parts are written only when present.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::sdk::backend {

using Json = nlohmann::json;

// ---- login and profile ----

struct InfoRequestParams {
    bool GetPlayerProfile = false;
    bool GetUserAccountInfo = false;
};

struct LoginWithCustomIdRequest {
    std::string CustomId;
    // Empty: the client's title id (SetTitleId).
    std::string TitleId;
    bool CreateAccount = false;
    InfoRequestParams InfoRequestParameters;
};

struct PlayerProfileModel {
    std::string PlayerId;
    std::string DisplayName;
    std::string AvatarUrl;
};

struct UserFacebookInfo {
    std::string FacebookId;
    std::string FullName;
};

struct UserAccountInfo {
    std::string PlayFabId;
    std::optional<UserFacebookInfo> FacebookInfo;
};

struct CombinedInfoPayload {
    std::optional<PlayerProfileModel> PlayerProfile;
    std::optional<UserAccountInfo> AccountInfo;
};

struct LoginResult {
    std::string PlayFabId;
    // The session credential: never logged or saved.
    std::string SessionTicket;
    bool NewlyCreated = false;
    // Missing when the server sent no payload (callers treat that as a failed login).
    std::optional<CombinedInfoPayload> InfoResultPayload;
};

struct LinkCustomIdRequest {
    std::string CustomId;
    bool ForceLink = false;
};

struct EmptyResult {};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

struct GetPlayerProfileRequest {
    // Empty: the logged-in player.
    std::string PlayFabId;
};

struct GetPlayerProfileResult {
    std::optional<PlayerProfileModel> PlayerProfile;
};

// ---- title data, user data, statistics ----

struct GetTitleDataRequest {
    // Empty: every key.
    std::vector<std::string> Keys;
};

struct GetTitleDataResult {
    std::map<std::string, std::string> Data;
};

struct UserDataRecord {
    std::string Value;
    // "Private" (only its player reads it) or "Public".
    std::string Permission = "Private";
    // Unix seconds of the last change.
    int64_t LastUpdated = 0;
};

struct GetUserDataRequest {
    // Empty: every key.
    std::vector<std::string> Keys;
    // Empty: the logged-in player. Another player's data answers only its public keys.
    std::string PlayFabId;
};

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    uint32_t DataVersion = 0;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;
    std::vector<std::string> KeysToRemove;
    // "Private" or "Public"; applies to the keys of `Data`.
    std::string Permission = "Private";
};

struct UpdateUserDataResult {
    uint32_t DataVersion = 0;
};

struct StatisticUpdate {
    std::string StatisticName;
    int32_t Value = 0;
};

struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};

struct GetPlayerStatisticsRequest {
    // Empty: every statistic of the player.
    std::vector<std::string> StatisticNames;
};

struct StatisticValue {
    std::string StatisticName;
    int32_t Value = 0;
    uint32_t Version = 0;
};

struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;
};

// ---- cloud functions ----

struct ExecuteFunctionRequest {
    std::string FunctionName;
    // Any JSON value: an object, a string whose text the function parses, or null (none).
    Json FunctionParameter;
    bool GeneratePlayStreamEvent = false;
};

// Which revision of the legacy cloud script runs.
enum class CloudScriptRevisionOption { Live, Latest };

struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    Json FunctionParameter;
    bool GeneratePlayStreamEvent = false;
    CloudScriptRevisionOption RevisionSelection = CloudScriptRevisionOption::Live;
};

// A function that ran and failed: `Error` is the failure's name ("CloudScriptNotFound").
struct FunctionError {
    std::string Error;
    std::string Message;
};

struct FunctionCallResult {
    std::string FunctionName;
    // What the function returned; null when it returned nothing.
    Json FunctionResult;
    std::optional<FunctionError> Error;
};

// The names of the calls on the wire ("LoginWithCustomID", ...): the HTTP path's last part, the
// keys of the embedded client's fault plan and the server's call journal.
namespace calls {
inline constexpr const char* kLoginWithCustomId = "LoginWithCustomID";
inline constexpr const char* kLinkCustomId = "LinkCustomID";
inline constexpr const char* kUpdateUserTitleDisplayName = "UpdateUserTitleDisplayName";
inline constexpr const char* kGetPlayerProfile = "GetPlayerProfile";
inline constexpr const char* kGetTitleData = "GetTitleData";
inline constexpr const char* kGetUserData = "GetUserData";
inline constexpr const char* kUpdateUserData = "UpdateUserData";
inline constexpr const char* kUpdatePlayerStatistics = "UpdatePlayerStatistics";
inline constexpr const char* kGetPlayerStatistics = "GetPlayerStatistics";
inline constexpr const char* kExecuteFunction = "ExecuteFunction";
inline constexpr const char* kExecuteCloudScript = "ExecuteCloudScript";
}  // namespace calls

std::string ToText(CloudScriptRevisionOption option);

void to_json(Json& j, const InfoRequestParams& v);
void from_json(const Json& j, InfoRequestParams& v);
void to_json(Json& j, const LoginWithCustomIdRequest& v);
void from_json(const Json& j, LoginWithCustomIdRequest& v);
void to_json(Json& j, const PlayerProfileModel& v);
void from_json(const Json& j, PlayerProfileModel& v);
void to_json(Json& j, const UserFacebookInfo& v);
void from_json(const Json& j, UserFacebookInfo& v);
void to_json(Json& j, const UserAccountInfo& v);
void from_json(const Json& j, UserAccountInfo& v);
void to_json(Json& j, const CombinedInfoPayload& v);
void from_json(const Json& j, CombinedInfoPayload& v);
void to_json(Json& j, const LoginResult& v);
void from_json(const Json& j, LoginResult& v);
void to_json(Json& j, const LinkCustomIdRequest& v);
void from_json(const Json& j, LinkCustomIdRequest& v);
void to_json(Json& j, const EmptyResult& v);
void from_json(const Json& j, EmptyResult& v);
void to_json(Json& j, const UpdateUserTitleDisplayNameRequest& v);
void from_json(const Json& j, UpdateUserTitleDisplayNameRequest& v);
void to_json(Json& j, const UpdateUserTitleDisplayNameResult& v);
void from_json(const Json& j, UpdateUserTitleDisplayNameResult& v);
void to_json(Json& j, const GetPlayerProfileRequest& v);
void from_json(const Json& j, GetPlayerProfileRequest& v);
void to_json(Json& j, const GetPlayerProfileResult& v);
void from_json(const Json& j, GetPlayerProfileResult& v);
void to_json(Json& j, const GetTitleDataRequest& v);
void from_json(const Json& j, GetTitleDataRequest& v);
void to_json(Json& j, const GetTitleDataResult& v);
void from_json(const Json& j, GetTitleDataResult& v);
void to_json(Json& j, const UserDataRecord& v);
void from_json(const Json& j, UserDataRecord& v);
void to_json(Json& j, const GetUserDataRequest& v);
void from_json(const Json& j, GetUserDataRequest& v);
void to_json(Json& j, const GetUserDataResult& v);
void from_json(const Json& j, GetUserDataResult& v);
void to_json(Json& j, const UpdateUserDataRequest& v);
void from_json(const Json& j, UpdateUserDataRequest& v);
void to_json(Json& j, const UpdateUserDataResult& v);
void from_json(const Json& j, UpdateUserDataResult& v);
void to_json(Json& j, const StatisticUpdate& v);
void from_json(const Json& j, StatisticUpdate& v);
void to_json(Json& j, const UpdatePlayerStatisticsRequest& v);
void from_json(const Json& j, UpdatePlayerStatisticsRequest& v);
void to_json(Json& j, const GetPlayerStatisticsRequest& v);
void from_json(const Json& j, GetPlayerStatisticsRequest& v);
void to_json(Json& j, const StatisticValue& v);
void from_json(const Json& j, StatisticValue& v);
void to_json(Json& j, const GetPlayerStatisticsResult& v);
void from_json(const Json& j, GetPlayerStatisticsResult& v);
void to_json(Json& j, const ExecuteFunctionRequest& v);
void from_json(const Json& j, ExecuteFunctionRequest& v);
void to_json(Json& j, const ExecuteCloudScriptRequest& v);
void from_json(const Json& j, ExecuteCloudScriptRequest& v);
void to_json(Json& j, const FunctionError& v);
void from_json(const Json& j, FunctionError& v);
void to_json(Json& j, const FunctionCallResult& v);
void from_json(const Json& j, FunctionCallResult& v);

}  // namespace platform::sdk::backend
