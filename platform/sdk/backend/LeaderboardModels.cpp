/*
 * Converts the leaderboard records to JSON and back, through the to_json and from_json pairs that
 * the JSON library finds by argument type. Reading first insists on an object, then takes members
 * by key; a missing or null key keeps the member's default. The key strings must therefore match
 * in both directions, since a misspelt one is silently passed over.
 */
#include "platform/sdk/backend/LeaderboardModels.h"

#include "platform/sdk/backend/ModelCodec.h"

namespace platform::sdk::backend {

using namespace codec;

void to_json(Json& j, const GetLeaderboardRequest& v) {
    j = Json{{"StatisticName", v.StatisticName},
             {"StartPosition", v.StartPosition},
             {"MaxResultsCount", v.MaxResultsCount},
             {"Version", v.Version}};
}
void from_json(const Json& j, GetLeaderboardRequest& v) {
    RequireObject(j, "GetLeaderboard");
    Read(j, "StatisticName", v.StatisticName);
    Read(j, "StartPosition", v.StartPosition);
    // Only the integer's fit is checked, not kMaxLeaderboardRows: 500 is read as it stands, while
    // 3000000000 exceeds the int32_t maximum of 2147483647 and throws.
    Read(j, "MaxResultsCount", v.MaxResultsCount);
    Read(j, "Version", v.Version);
}

void to_json(Json& j, const GetLeaderboardAroundPlayerRequest& v) {
    j = Json{{"StatisticName", v.StatisticName}, {"MaxResultsCount", v.MaxResultsCount}, {"Version", v.Version}};
    // Left out when empty, so the reader's field stays empty too and still means the logged-in
    // player.
    if (!v.PlayFabId.empty()) j["PlayFabId"] = v.PlayFabId;
}
void from_json(const Json& j, GetLeaderboardAroundPlayerRequest& v) {
    RequireObject(j, "GetLeaderboardAroundPlayer");
    Read(j, "StatisticName", v.StatisticName);
    Read(j, "MaxResultsCount", v.MaxResultsCount);
    Read(j, "Version", v.Version);
    Read(j, "PlayFabId", v.PlayFabId);
}

void to_json(Json& j, const GetFriendLeaderboardRequest& v) {
    j = Json{{"StatisticName", v.StatisticName},
             {"MaxResultsCount", v.MaxResultsCount},
             {"IncludeFacebookFriends", v.IncludeFacebookFriends},
             {"Version", v.Version}};
}
void from_json(const Json& j, GetFriendLeaderboardRequest& v) {
    RequireObject(j, "GetFriendLeaderboard");
    Read(j, "StatisticName", v.StatisticName);
    Read(j, "MaxResultsCount", v.MaxResultsCount);
    Read(j, "IncludeFacebookFriends", v.IncludeFacebookFriends);
    Read(j, "Version", v.Version);
}

void to_json(Json& j, const PlayerLeaderboardEntry& v) {
    j = Json{{"PlayFabId", v.PlayFabId},
             {"DisplayName", v.DisplayName},
             {"Position", v.Position},
             {"StatValue", v.StatValue}};
    // Must follow the assignment above, which replaces the whole of `j`. Without a profile no key
    // is written.
    Write(j, "Profile", v.Profile);
}
void from_json(const Json& j, PlayerLeaderboardEntry& v) {
    RequireObject(j, "PlayerLeaderboardEntry");
    Read(j, "PlayFabId", v.PlayFabId);
    Read(j, "DisplayName", v.DisplayName);
    Read(j, "Position", v.Position);
    Read(j, "StatValue", v.StatValue);
    Read(j, "Profile", v.Profile);
}

void to_json(Json& j, const GetLeaderboardResult& v) {
    j = Json{{"Leaderboard", v.Leaderboard}, {"Version", v.Version}};
}
void from_json(const Json& j, GetLeaderboardResult& v) {
    RequireObject(j, "GetLeaderboardResult");
    // One unreadable row throws and fails the whole answer; there are no partial boards.
    Read(j, "Leaderboard", v.Leaderboard);
    Read(j, "Version", v.Version);
}

}  // namespace platform::sdk::backend
