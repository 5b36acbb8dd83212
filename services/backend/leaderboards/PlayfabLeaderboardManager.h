#pragma once
// The leaderboards module: builds one board per configured board once the player is logged in
// (dropped at logout and at a profile change), and every frame, while connected and a score source
// is linked, lets each board the source allows post its score.
//
// Hooks with working defaults: the board settings and the score source come from the config's
// links (their preloaded assets); game time is the engine's scaled time since the start.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "kernel/modules/Module.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/backend/leaderboards/ICloudLeaderboards.h"
#include "services/backend/leaderboards/PlayfabLeaderboard.h"

namespace qorvane::playfab {

class PlayfabLeaderboardManager : public vantor::core::Module, public qorvane::core::ICloudLeaderboards {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabLeaderboardManager";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabLeaderboardManager>& record);

    using Boards = std::function<std::vector<std::shared_ptr<PlayfabLeaderboardConfig>>()>;
    using Scores = std::function<std::shared_ptr<qorvane::core::ScoresHandler>()>;

    using Module::Module;
    ~PlayfabLeaderboardManager() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    std::vector<std::shared_ptr<qorvane::core::ILeaderboard>> GetLeaderboards() override;
    vantor::core::IPromisePtr<> ForcePostAllScores() override;

    // The per-frame step.
    void Update();

    void SetBoardSource(Boards boards) { boards_ = std::move(boards); }
    void SetScoreSource(Scores scores) { scores_ = std::move(scores); }
    void SetGameTime(PlayfabLeaderboard::GameTime time) { gameTime_ = std::move(time); }

private:
    std::shared_ptr<LeaderboardsConfig> Config() const;

    std::shared_ptr<vantor::core::ICloudAuthentication> auth_;
    std::vector<std::shared_ptr<qorvane::core::ILeaderboard>> leaderboards_;
    std::shared_ptr<qorvane::core::ScoresHandler> scoresHandler_;
    Boards boards_;
    Scores scores_;
    PlayfabLeaderboard::GameTime gameTime_;
    bool initialized_ = false;
    platform::SubscriptionToken loginToken_ = 0, logoutToken_ = 0, profileToken_ = 0, updateToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
