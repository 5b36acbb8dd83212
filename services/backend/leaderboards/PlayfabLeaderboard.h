#pragma once
// One board over the backend SDK: posts the player's score (automatically at most once per
// `scorePostFrequency` seconds of game time, and only a changed score), fetches the global or the
// friends list and the player's own row. Rows come from a pool: a list fetch returns the rows of
// the previous list, a new own row returns the previous own row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/values/BigNumber.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/leaderboards/ICloudLeaderboards.h"
#include "ui/pools/SimplePool.h"

namespace vantor::core {
class INetworkManager;
}

namespace qorvane::playfab {

class PlayfabLeaderboard : public qorvane::core::ILeaderboard, public std::enable_shared_from_this<PlayfabLeaderboard> {
public:
    using ScoreFunction = std::function<vantor::core::BigNumber()>;
    using ProfileFunction = std::function<std::shared_ptr<vantor::core::ICloudProfile>()>;
    // Game (scaled) seconds since the start.
    using GameTime = std::function<double()>;

    PlayfabLeaderboard(std::shared_ptr<PlayfabLeaderboardConfig> config, vantor::core::INetworkManager* network,
                       platform::sdk::backend::IBackendClient* client, ScoreFunction scoreHandler,
                       ProfileFunction profileHandler, GameTime gameTime);
    ~PlayfabLeaderboard() override;

    bool EntriesInSync() const override { return entriesInSync_; }
    platform::Event<>& OnPlayerEntryUpdated() override { return onPlayerEntryUpdated_; }
    std::string GetId() const override { return config_->id; }
    std::string GetTitle() const override { return config_->titleKey; }
    vantor::core::IPromisePtr<std::vector<qorvane::core::LeaderboardPlayerEntry*>> FetchEntries(
        bool isFriendsOnly) override;
    std::vector<qorvane::core::LeaderboardPlayerEntry*> GetPlayers() const override { return leaderboardBuffer_; }
    qorvane::core::LeaderboardPlayerEntry* GetPlayerEntry() override;
    vantor::core::IPromisePtr<qorvane::core::LeaderboardPlayerEntry*> FetchPlayerEntry() override;
    void TryPostScore() override;
    vantor::core::IPromisePtr<> PostScore() override;

    const vantor::core::BigNumber& LastPostedScore() const { return lastPostedScore_; }
    // Whether an avatar address may be downloaded: http or https only (they come from other players).
    static bool IsDownloadableAvatar(const std::string& url);

private:
    void Fill(qorvane::core::LeaderboardPlayerEntry& entry, const platform::sdk::backend::PlayerLeaderboardEntry& row);
    void Send(std::function<void(bool ok, const platform::sdk::backend::BackendError&)> done);
    int32_t RowCount() const;

    std::shared_ptr<PlayfabLeaderboardConfig> config_;
    vantor::core::INetworkManager* network_;
    platform::sdk::backend::IBackendClient* client_;
    ScoreFunction scoreHandler_;
    ProfileFunction profileHandler_;
    GameTime gameTime_;
    qorvane::core::LeaderboardPlayerEntry* playerEntry_ = nullptr;
    std::vector<qorvane::core::LeaderboardPlayerEntry*> leaderboardBuffer_;
    vantor::core::SimplePool<qorvane::core::LeaderboardPlayerEntry> pool_;
    platform::sdk::backend::UpdatePlayerStatisticsRequest updateRequest_;
    vantor::core::BigNumber lastPostedScore_;
    double lastPostedScoreTime_ = 0;
    bool entriesInSync_ = false;
    std::shared_ptr<vantor::core::ICloudProfile> cloudProfile_;
    platform::Event<> onPlayerEntryUpdated_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
