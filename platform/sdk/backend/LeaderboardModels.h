#pragma once
// The records of the leaderboard calls: one board per statistic, ranked by value (highest first;
// equal values by who reached the value first), positions 0-based.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/backend/BackendModels.h"

namespace platform::sdk::backend {

// The most rows one leaderboard call answers.
inline constexpr int32_t kMaxLeaderboardRows = 100;

struct GetLeaderboardRequest {
    std::string StatisticName;
    int32_t StartPosition = 0;
    int32_t MaxResultsCount = 10;
    int32_t Version = 0;
};

struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    int32_t MaxResultsCount = 10;
    int32_t Version = 0;
    // Empty: the logged-in player.
    std::string PlayFabId;
};

struct GetFriendLeaderboardRequest {
    std::string StatisticName;
    int32_t MaxResultsCount = 10;
    bool IncludeFacebookFriends = false;
    int32_t Version = 0;
};

struct PlayerLeaderboardEntry {
    std::string PlayFabId;
    std::string DisplayName;
    int64_t Position = 0;
    int32_t StatValue = 0;
    std::optional<PlayerProfileModel> Profile;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    uint32_t Version = 0;
};

namespace calls {
inline constexpr const char* kGetLeaderboard = "GetLeaderboard";
inline constexpr const char* kGetLeaderboardAroundPlayer = "GetLeaderboardAroundPlayer";
inline constexpr const char* kGetFriendLeaderboard = "GetFriendLeaderboard";
}  // namespace calls

void to_json(Json& j, const GetLeaderboardRequest& v);
void from_json(const Json& j, GetLeaderboardRequest& v);
void to_json(Json& j, const GetLeaderboardAroundPlayerRequest& v);
void from_json(const Json& j, GetLeaderboardAroundPlayerRequest& v);
void to_json(Json& j, const GetFriendLeaderboardRequest& v);
void from_json(const Json& j, GetFriendLeaderboardRequest& v);
void to_json(Json& j, const PlayerLeaderboardEntry& v);
void from_json(const Json& j, PlayerLeaderboardEntry& v);
void to_json(Json& j, const GetLeaderboardResult& v);
void from_json(const Json& j, GetLeaderboardResult& v);

}  // namespace platform::sdk::backend
