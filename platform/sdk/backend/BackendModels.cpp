/*
 * Converts the backend's request and answer records to and from JSON, one to_json and from_json
 * pair per record. Writers build an object from the plain fields and then add optional parts;
 * readers first require an object and then fill the record field by field. Nested records, lists
 * and maps go through the same pairs, so a change to an inner record shows in every record that
 * holds it. A reader that throws midway leaves the fields it has already read changed in the
 * target.
 */
#include "platform/sdk/backend/BackendModels.h"

#include "platform/sdk/backend/ModelCodec.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

namespace platform::sdk::backend {

using namespace codec;

// Has to produce exactly the two words that the ExecuteCloudScriptRequest reader accepts, or a
// written request could not be read back.
std::string ToText(CloudScriptRevisionOption option) {
    return option == CloudScriptRevisionOption::Latest ? "Latest" : "Live";
}

// The JSON library finds these functions by argument-dependent lookup, so each pair must keep its
// names and signature and stay in the namespace of its record.
void to_json(Json& j, const InfoRequestParams& v) {
    j = Json{{"GetPlayerProfile", v.GetPlayerProfile}, {"GetUserAccountInfo", v.GetUserAccountInfo}};
}
void from_json(const Json& j, InfoRequestParams& v) {
    RequireObject(j, "InfoRequestParameters");
    Read(j, "GetPlayerProfile", v.GetPlayerProfile);
    Read(j, "GetUserAccountInfo", v.GetUserAccountInfo);
}

void to_json(Json& j, const LoginWithCustomIdRequest& v) {
    j = Json{{"CustomId", v.CustomId},
             {"TitleId", v.TitleId},
             {"CreateAccount", v.CreateAccount},
             {"InfoRequestParameters", v.InfoRequestParameters}};
}
void from_json(const Json& j, LoginWithCustomIdRequest& v) {
    RequireObject(j, "LoginWithCustomID");
    Read(j, "CustomId", v.CustomId);
    Read(j, "TitleId", v.TitleId);
    Read(j, "CreateAccount", v.CreateAccount);
    // Runs the InfoRequestParams reader on the inner object; when the member is missing, both
    // flags stay as they were, false in a fresh record.
    Read(j, "InfoRequestParameters", v.InfoRequestParameters);
}

void to_json(Json& j, const PlayerProfileModel& v) {
    j = Json{{"PlayerId", v.PlayerId}, {"DisplayName", v.DisplayName}, {"AvatarUrl", v.AvatarUrl}};
}
void from_json(const Json& j, PlayerProfileModel& v) {
    RequireObject(j, "PlayerProfile");
    Read(j, "PlayerId", v.PlayerId);
    Read(j, "DisplayName", v.DisplayName);
    Read(j, "AvatarUrl", v.AvatarUrl);
}

// A braced list whose elements are all pairs starting with a string becomes a JSON object, here
// with two members.
void to_json(Json& j, const UserFacebookInfo& v) { j = Json{{"FacebookId", v.FacebookId}, {"FullName", v.FullName}}; }
void from_json(const Json& j, UserFacebookInfo& v) {
    RequireObject(j, "FacebookInfo");
    Read(j, "FacebookId", v.FacebookId);
    Read(j, "FullName", v.FullName);
}

void to_json(Json& j, const UserAccountInfo& v) {
    j = Json{{"PlayFabId", v.PlayFabId}};
    // The optional part has to come after the assignment above, which replaces the whole value and
    // would discard a member added earlier.
    Write(j, "FacebookInfo", v.FacebookInfo);
}
void from_json(const Json& j, UserAccountInfo& v) {
    RequireObject(j, "AccountInfo");
    Read(j, "PlayFabId", v.PlayFabId);
    Read(j, "FacebookInfo", v.FacebookInfo);
}

void to_json(Json& j, const CombinedInfoPayload& v) {
    // Starts from an explicit object because a default Json is null: with neither part present
    // this still writes {}, which the reader's object check needs.
    j = Json::object();
    Write(j, "PlayerProfile", v.PlayerProfile);
    Write(j, "AccountInfo", v.AccountInfo);
}
void from_json(const Json& j, CombinedInfoPayload& v) {
    RequireObject(j, "InfoResultPayload");
    Read(j, "PlayerProfile", v.PlayerProfile);
    Read(j, "AccountInfo", v.AccountInfo);
}

void to_json(Json& j, const LoginResult& v) {
    j = Json{{"PlayFabId", v.PlayFabId}, {"SessionTicket", v.SessionTicket}, {"NewlyCreated", v.NewlyCreated}};
    Write(j, "InfoResultPayload", v.InfoResultPayload);
}
void from_json(const Json& j, LoginResult& v) {
    RequireObject(j, "LoginResult");
    Read(j, "PlayFabId", v.PlayFabId);
    Read(j, "SessionTicket", v.SessionTicket);
    Read(j, "NewlyCreated", v.NewlyCreated);
    // With no payload in the answer, a fresh record keeps an empty optional; an empty object {}
    // instead gives a payload that is present but has neither part. Callers can thus tell the two
    // apart.
    Read(j, "InfoResultPayload", v.InfoResultPayload);
}

void to_json(Json& j, const LinkCustomIdRequest& v) { j = Json{{"CustomId", v.CustomId}, {"ForceLink", v.ForceLink}}; }
void from_json(const Json& j, LinkCustomIdRequest& v) {
    RequireObject(j, "LinkCustomID");
    Read(j, "CustomId", v.CustomId);
    Read(j, "ForceLink", v.ForceLink);
}

void to_json(Json& j, const EmptyResult&) { j = Json::object(); }
// Members of the object are ignored, so an answer may carry extra ones, but an array or a bare
// value does not count as an empty result.
void from_json(const Json& j, EmptyResult&) { RequireObject(j, "result"); }

void to_json(Json& j, const UpdateUserTitleDisplayNameRequest& v) { j = Json{{"DisplayName", v.DisplayName}}; }
void from_json(const Json& j, UpdateUserTitleDisplayNameRequest& v) {
    RequireObject(j, "UpdateUserTitleDisplayName");
    Read(j, "DisplayName", v.DisplayName);
}
void to_json(Json& j, const UpdateUserTitleDisplayNameResult& v) { j = Json{{"DisplayName", v.DisplayName}}; }
void from_json(const Json& j, UpdateUserTitleDisplayNameResult& v) {
    RequireObject(j, "UpdateUserTitleDisplayName result");
    Read(j, "DisplayName", v.DisplayName);
}

void to_json(Json& j, const GetPlayerProfileRequest& v) { j = Json{{"PlayFabId", v.PlayFabId}}; }
void from_json(const Json& j, GetPlayerProfileRequest& v) {
    RequireObject(j, "GetPlayerProfile");
    Read(j, "PlayFabId", v.PlayFabId);
}
void to_json(Json& j, const GetPlayerProfileResult& v) {
    j = Json::object();
    // Without a profile the result is {}, not a profile with empty strings.
    Write(j, "PlayerProfile", v.PlayerProfile);
}
void from_json(const Json& j, GetPlayerProfileResult& v) {
    RequireObject(j, "GetPlayerProfile result");
    Read(j, "PlayerProfile", v.PlayerProfile);
}

// An empty list is still written, as [], and reads back as the same request for every key.
void to_json(Json& j, const GetTitleDataRequest& v) { j = Json{{"Keys", v.Keys}}; }
void from_json(const Json& j, GetTitleDataRequest& v) {
    RequireObject(j, "GetTitleData");
    Read(j, "Keys", v.Keys);
}
// The map becomes an object with one member per key, so {"a":"1"} holds the text 1, not a number;
// values that are themselves JSON stay strings.
void to_json(Json& j, const GetTitleDataResult& v) { j = Json{{"Data", v.Data}}; }
void from_json(const Json& j, GetTitleDataResult& v) {
    RequireObject(j, "GetTitleData result");
    Read(j, "Data", v.Data);
}

void to_json(Json& j, const UserDataRecord& v) {
    j = Json{{"Value", v.Value}, {"Permission", v.Permission}, {"LastUpdated", v.LastUpdated}};
}
void from_json(const Json& j, UserDataRecord& v) {
    RequireObject(j, "UserDataRecord");
    Read(j, "Value", v.Value);
    Read(j, "Permission", v.Permission);
    Read(j, "LastUpdated", v.LastUpdated);
}

void to_json(Json& j, const GetUserDataRequest& v) { j = Json{{"Keys", v.Keys}, {"PlayFabId", v.PlayFabId}}; }
void from_json(const Json& j, GetUserDataRequest& v) {
    RequireObject(j, "GetUserData");
    Read(j, "Keys", v.Keys);
    Read(j, "PlayFabId", v.PlayFabId);
}
// Each map value is written by the UserDataRecord pair, giving
// {"Data":{"k":{"Value":...,"Permission":...,"LastUpdated":...}},"DataVersion":...}.
void to_json(Json& j, const GetUserDataResult& v) { j = Json{{"Data", v.Data}, {"DataVersion", v.DataVersion}}; }
void from_json(const Json& j, GetUserDataResult& v) {
    RequireObject(j, "GetUserData result");
    Read(j, "Data", v.Data);
    Read(j, "DataVersion", v.DataVersion);
}

void to_json(Json& j, const UpdateUserDataRequest& v) {
    // Permission is written even when the caller did not set it, so a default request states
    // "Private" outright.
    j = Json{{"Data", v.Data}, {"KeysToRemove", v.KeysToRemove}, {"Permission", v.Permission}};
}
void from_json(const Json& j, UpdateUserDataRequest& v) {
    RequireObject(j, "UpdateUserData");
    Read(j, "Data", v.Data);
    Read(j, "KeysToRemove", v.KeysToRemove);
    Read(j, "Permission", v.Permission);
}
void to_json(Json& j, const UpdateUserDataResult& v) { j = Json{{"DataVersion", v.DataVersion}}; }
void from_json(const Json& j, UpdateUserDataResult& v) {
    RequireObject(j, "UpdateUserData result");
    Read(j, "DataVersion", v.DataVersion);
}

void to_json(Json& j, const StatisticUpdate& v) { j = Json{{"StatisticName", v.StatisticName}, {"Value", v.Value}}; }
void from_json(const Json& j, StatisticUpdate& v) {
    RequireObject(j, "StatisticUpdate");
    Read(j, "StatisticName", v.StatisticName);
    Read(j, "Value", v.Value);
}
// The list becomes an array of StatisticUpdate objects, and its order is kept.
void to_json(Json& j, const UpdatePlayerStatisticsRequest& v) { j = Json{{"Statistics", v.Statistics}}; }
void from_json(const Json& j, UpdatePlayerStatisticsRequest& v) {
    RequireObject(j, "UpdatePlayerStatistics");
    Read(j, "Statistics", v.Statistics);
}
void to_json(Json& j, const GetPlayerStatisticsRequest& v) { j = Json{{"StatisticNames", v.StatisticNames}}; }
void from_json(const Json& j, GetPlayerStatisticsRequest& v) {
    RequireObject(j, "GetPlayerStatistics");
    Read(j, "StatisticNames", v.StatisticNames);
}
void to_json(Json& j, const StatisticValue& v) {
    j = Json{{"StatisticName", v.StatisticName}, {"Value", v.Value}, {"Version", v.Version}};
}
void from_json(const Json& j, StatisticValue& v) {
    RequireObject(j, "StatisticValue");
    Read(j, "StatisticName", v.StatisticName);
    Read(j, "Value", v.Value);
    Read(j, "Version", v.Version);
}
void to_json(Json& j, const GetPlayerStatisticsResult& v) { j = Json{{"Statistics", v.Statistics}}; }
void from_json(const Json& j, GetPlayerStatisticsResult& v) {
    RequireObject(j, "GetPlayerStatistics result");
    Read(j, "Statistics", v.Statistics);
}

void to_json(Json& j, const ExecuteFunctionRequest& v) {
    j = Json{{"FunctionName", v.FunctionName},
             {"FunctionParameter", v.FunctionParameter},
             {"GeneratePlayStreamEvent", v.GeneratePlayStreamEvent}};
}
void from_json(const Json& j, ExecuteFunctionRequest& v) {
    RequireObject(j, "ExecuteFunction");
    Read(j, "FunctionName", v.FunctionName);
    auto it = j.find("FunctionParameter");
    // Handled by hand because null is a real value here. A missing member also sets null,
    // replacing whatever the target held, where Read would have kept it.
    v.FunctionParameter = it != j.end() ? *it : Json();
    Read(j, "GeneratePlayStreamEvent", v.GeneratePlayStreamEvent);
}

void to_json(Json& j, const ExecuteCloudScriptRequest& v) {
    j = Json{{"FunctionName", v.FunctionName},
             {"FunctionParameter", v.FunctionParameter},
             {"GeneratePlayStreamEvent", v.GeneratePlayStreamEvent},
             {"RevisionSelection", ToText(v.RevisionSelection)}};
}
void from_json(const Json& j, ExecuteCloudScriptRequest& v) {
    RequireObject(j, "ExecuteCloudScript");
    Read(j, "FunctionName", v.FunctionName);
    auto it = j.find("FunctionParameter");
    v.FunctionParameter = it != j.end() ? *it : Json();
    Read(j, "GeneratePlayStreamEvent", v.GeneratePlayStreamEvent);
    // This local default decides what a missing or null member means: the target becomes Live even
    // if it held Latest before.
    std::string revision = "Live";
    Read(j, "RevisionSelection", revision);
    if (revision == "Live") {
        v.RevisionSelection = CloudScriptRevisionOption::Live;
    } else if (revision == "Latest") {
        v.RevisionSelection = CloudScriptRevisionOption::Latest;
    } else {
        // The match is exact, so "latest" ends up here. This is a standard exception, not one of
        // the JSON library's, so a handler for bad requests must cover both kinds.
        throw std::invalid_argument("RevisionSelection must be \"Live\" or \"Latest\", not \"" + revision + "\"");
    }
}

void to_json(Json& j, const FunctionError& v) { j = Json{{"Error", v.Error}, {"Message", v.Message}}; }
void from_json(const Json& j, FunctionError& v) {
    RequireObject(j, "Error");
    Read(j, "Error", v.Error);
    Read(j, "Message", v.Message);
}

void to_json(Json& j, const FunctionCallResult& v) {
    // FunctionResult is written even when null, while Error appears only for a failure; a null
    // result without Error means the function succeeded and returned nothing.
    j = Json{{"FunctionName", v.FunctionName}, {"FunctionResult", v.FunctionResult}};
    Write(j, "Error", v.Error);
}
void from_json(const Json& j, FunctionCallResult& v) {
    RequireObject(j, "function result");
    Read(j, "FunctionName", v.FunctionName);
    auto it = j.find("FunctionResult");
    // A missing result and an explicit null read the same.
    v.FunctionResult = it != j.end() ? *it : Json();
    Read(j, "Error", v.Error);
}

}  // namespace platform::sdk::backend
