/*
 * Ties the boards' lifetime to the login: a login, or an init that finds the player logged in,
 * builds them, and a logout or profile change empties the list. GetLeaderboards is both getter and
 * builder, so an emptied list is filled again by the next call made while logged in. The score
 * source is resolved once, at init, and serves both the boards and the per-frame check. The
 * setters for the sources have to run before GetInitPromise, which fills in defaults for those
 * still unset.
 */
#include "services/backend/leaderboards/PlayfabLeaderboardManager.h"

#include "assets/net/INetworkManager.h"
#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "services/backend/ConfigurableModule.h"
#include "services/backend/IBackendSdk.h"
#include "services/backend/PlayfabAuthManager.h"

namespace qorvane::playfab {

using vantor::core::IPromisePtr;
using vantor::core::Promise;

void PlayfabLeaderboardConfig::Describe(platform::json::RecordBuilder<PlayfabLeaderboardConfig>& record) {
    record.Base<platform::DataAsset>()
        .Field("valueIcon", &PlayfabLeaderboardConfig::valueIcon)
        .Field("titleKey", &PlayfabLeaderboardConfig::titleKey)
        .Field("id", &PlayfabLeaderboardConfig::id)
        .Field("maxResultsCount", &PlayfabLeaderboardConfig::maxResultsCount)
        .Field("scorePostFrequency", &PlayfabLeaderboardConfig::scorePostFrequency);
}

void PlayfabLeaderboardConfigLink::Describe(platform::json::RecordBuilder<PlayfabLeaderboardConfigLink>& record) {
    record.Base<vantor::core::Link>();
}

void LeaderboardsConfig::Describe(platform::json::RecordBuilder<LeaderboardsConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("leaderboards", &LeaderboardsConfig::leaderboards)
        .Field("scoresHandler", &LeaderboardsConfig::scoresHandler);
}

// The login module is marked as a dependency because GetInitPromise looks it up and rejects
// without it.
void PlayfabLeaderboardManager::Describe(platform::json::RecordBuilder<PlayfabLeaderboardManager>& record) {
    using vantor::core::DependsOnModules;
    record.Base<vantor::core::Module>().Interface<qorvane::core::ICloudLeaderboards>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudAuthentication>());
    DescribeConfigurable<PlayfabLeaderboardManager, LeaderboardsConfig>(record);
}

// The handlers capture a bare `this`, so the subscriptions have to end here, or the next event
// would run on a destroyed manager.
PlayfabLeaderboardManager::~PlayfabLeaderboardManager() {
    if (auth_) {
        auth_->OnLogin().Unsubscribe(loginToken_);
        auth_->OnLogout().Unsubscribe(logoutToken_);
        auth_->OnProfileChanged().Unsubscribe(profileToken_);
    }
    if (vantor::core::ITimer* timer = app ? app->Timer() : nullptr) timer->RemoveOnUpdate(updateToken_);
}

// Falls back to a default config, so callers need no null check.
std::shared_ptr<LeaderboardsConfig> PlayfabLeaderboardManager::Config() const {
    auto config = GetModuleConfig<LeaderboardsConfig>();
    return config ? config : std::make_shared<LeaderboardsConfig>();
}

IPromisePtr<> PlayfabLeaderboardManager::GetInitPromise() {
    auth_ = app ? app->GetModule<vantor::core::ICloudAuthentication>() : nullptr;
    if (!auth_)
        return Promise<>::Rejected(
            platform::MakeError<platform::InvalidOperationException>("The leaderboards need the backend login module"));
    const auto config = Config();
    if (!boards_)
        boards_ = [config] {
            std::vector<std::shared_ptr<PlayfabLeaderboardConfig>> boards;
            // Null links are dropped here; a link whose value is null gets through and is skipped
            // in GetLeaderboards.
            for (const auto& link : config->leaderboards)
                if (link) boards.push_back(link->Value());
            return boards;
        };
    if (!scores_)
        scores_ = [config]() -> std::shared_ptr<qorvane::core::ScoresHandler> {
            // An unset or empty link gives no handler, which turns off the posting in Update.
            return config->scoresHandler && !config->scoresHandler->IsEmpty() ? config->scoresHandler->Value()
                                                                              : nullptr;
        };
    if (!gameTime_) gameTime_ = [] { return static_cast<double>(platform::Time::time()); };

    loginToken_ = auth_->OnLogin().Subscribe([this] { GetLeaderboards(); });
    logoutToken_ = auth_->OnLogout().Subscribe([this] { leaderboards_.clear(); });
    // The list is only emptied here. Update does not rebuild it, so automatic posts go on once
    // GetLeaderboards has been called again.
    profileToken_ = auth_->OnProfileChanged().Subscribe(
        [this](const std::shared_ptr<vantor::core::ICloudProfile>&) { leaderboards_.clear(); });
    if (vantor::core::ITimer* timer = app->Timer()) updateToken_ = timer->AddOnUpdate([this] { Update(); });
    // Must come before the GetLeaderboards call below, since boards receive their score function
    // when they are built.
    scoresHandler_ = scores_();
    initialized_ = true;
    // A login that happened before the subscription does not reach the handler above, so the
    // boards are built now.
    if (auth_->LoggedIn()) GetLeaderboards();
    return Promise<>::Resolved();
}

std::vector<std::shared_ptr<qorvane::core::ILeaderboard>> PlayfabLeaderboardManager::GetLeaderboards() {
    // Built boards are kept until the list is emptied, so callers share the same objects along
    // with their rows and last posted scores.
    if (!auth_ || !auth_->LoggedIn() || !leaderboards_.empty()) return leaderboards_;
    platform::sdk::backend::IBackendClient* client = nullptr;
    if (auto backend = app ? app->GetModule<IBackendSdk>() : nullptr) client = backend->Client();
    // When the login module has a client of its own, it replaces the one from IBackendSdk. With
    // neither, the boards are still built, but their requests fail.
    if (auto playfab = std::dynamic_pointer_cast<PlayfabAuthManager>(auth_); playfab && playfab->Client())
        client = playfab->Client();
    for (const auto& board : boards_()) {
        if (!board) continue;
        PlayfabLeaderboard::ScoreFunction score;
        // Stays empty without a handler; such a board posts nothing and its PostScore resolves at
        // once.
        if (scoresHandler_) score = scoresHandler_->GetScoreForLeaderboard(board->id);
        // Callers may hold a board longer than this manager does, so the board gets a weak
        // reference and does not keep the login module alive.
        std::weak_ptr<vantor::core::ICloudAuthentication> auth = auth_;
        leaderboards_.push_back(std::make_shared<PlayfabLeaderboard>(
            board, app ? app->Net() : nullptr, client, std::move(score),
            [auth]() -> std::shared_ptr<vantor::core::ICloudProfile> {
                auto held = auth.lock();
                return held ? held->Profile() : nullptr;
            },
            gameTime_));
    }
    return leaderboards_;
}

void PlayfabLeaderboardManager::Update() {
    if (!initialized_ || !auth_ || !auth_->Connected().Value() || !scoresHandler_) return;
    for (const auto& board : leaderboards_)
        if (scoresHandler_->CanPostScore(board->GetId())) board->TryPostScore();
}

IPromisePtr<> PlayfabLeaderboardManager::ForcePostAllScores() {
    std::vector<IPromisePtr<>> posts;
    // This copy keeps the boards alive while posts are under way, even if a logout empties the
    // list; a destroyed board would skip its row fetch.
    auto boards = GetLeaderboards();
    for (const auto& board : boards) posts.push_back(board->PostScore());
    auto all = Promise<>::All(posts);
    // Fetches the rows a second time once the posts have succeeded. Failures of this round do not
    // reach the returned promise.
    all->Done([boards] {
        for (const auto& board : boards) board->FetchPlayerEntry()->Catch([](const std::exception_ptr&) {});
    });
    return all;
}

}  // namespace qorvane::playfab
