/*
 * Carries scores and rows between the game and the backend. A score is packed into an integer and
 * sent as the one statistic of a reused request; a successful post leads to a fetch of the
 * player's own row, which raises the update event. Backend rows are copied into pooled entries
 * handed out as raw pointers, so they are good only until the next fetch of the same kind. Answers
 * can come after the board is destroyed, so callbacks that touch members first check a weak
 * reference to `alive_`.
 */
#include "services/backend/leaderboards/PlayfabLeaderboard.h"

#include <algorithm>
#include <cctype>

#include "assets/net/INetworkManager.h"
#include "assets/values/BigNumberExtensions.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using qorvane::core::LeaderboardPlayerEntry;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

// Bytes that are not valid UTF-8 are replaced in the output; in strict mode the dump would throw
// inside a log call.
std::string Dump(const sdk::Json& value) { return value.dump(-1, ' ', false, sdk::Json::error_handler_t::replace); }

std::exception_ptr Failure(const std::string& message) { return platform::MakeError<platform::Exception>(message); }

}  // namespace

PlayfabLeaderboard::PlayfabLeaderboard(std::shared_ptr<PlayfabLeaderboardConfig> config,
                                       vantor::core::INetworkManager* network, sdk::IBackendClient* client,
                                       ScoreFunction scoreHandler, ProfileFunction profileHandler, GameTime gameTime)
    : config_(std::move(config)),
      network_(network),
      client_(client),
      scoreHandler_(std::move(scoreHandler)),
      profileHandler_(std::move(profileHandler)),
      gameTime_(std::move(gameTime)),
      pool_([] { return std::make_shared<LeaderboardPlayerEntry>(); }) {
    // The other methods read `config_` unchecked, so null is swapped for a default config.
    if (!config_) config_ = std::make_shared<PlayfabLeaderboardConfig>();
    // Both post methods write to `Statistics[0]`, so the slot has to exist from the start.
    updateRequest_.Statistics.push_back({config_->id, 0});
}

PlayfabLeaderboard::~PlayfabLeaderboard() = default;

bool PlayfabLeaderboard::IsDownloadableAvatar(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The character is taken as unsigned because std::tolower has undefined behaviour for negative
    // values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

int32_t PlayfabLeaderboard::RowCount() const {
    // A configured count of 0 or less still asks for one row, and a count above the SDK limit is
    // cut to it.
    return std::clamp<int32_t>(config_->maxResultsCount, 1, sdk::kMaxLeaderboardRows);
}

void PlayfabLeaderboard::Fill(LeaderboardPlayerEntry& entry, const sdk::PlayerLeaderboardEntry& row) {
    // Entries are reused, so the picture of an earlier player has to go even when this row brings
    // none.
    entry.Avatar = nullptr;
    if (row.Profile && !row.Profile->AvatarUrl.empty()) {
        if (network_ && IsDownloadableAvatar(row.Profile->AvatarUrl))
            entry.Avatar = network_->DownloadImage(row.Profile->AvatarUrl);
        else if (!IsDownloadableAvatar(row.Profile->AvatarUrl))
            platform::Log::Warning("PLAYFAB: Avatar address refused (only http and https): " + row.DisplayName);
    }
    entry.ValueIcon = config_->valueIcon;
    // The 3 must match the one given to ToCompressedInt when posting, or scores would come back
    // changed.
    entry.Score = vantor::core::BigNumber(vantor::core::BigNumber::FromCompressedInt(row.StatValue, 3));
    entry.DisplayName = row.DisplayName;
    // Backend positions count from 0, so the leader's 0 becomes 1.
    entry.Position = row.Position + 1;
}

// Starts no request: the row is the one kept by the last successful FetchPlayerEntry, null before
// the first.
LeaderboardPlayerEntry* PlayfabLeaderboard::GetPlayerEntry() {
    if (profileHandler_) cloudProfile_ = profileHandler_();
    return playerEntry_;
}

// Without a client `done` runs before Send returns, so callers must have their own state in order
// before the call.
void PlayfabLeaderboard::Send(std::function<void(bool ok, const sdk::BackendError&)> done) {
    if (!client_) {
        done(false, sdk::BackendError::Make(sdk::BackendErrorCode::ServiceUnavailable, "no backend client"));
        return;
    }
    client_->UpdatePlayerStatistics(
        updateRequest_,
        [done](const sdk::EmptyResult& answer) {
            platform::Log::Info("PLAYFAB: Score posted: " + Dump(sdk::Json(answer)));
            done(true, {});
        },
        [done](const sdk::BackendError& error) {
            platform::Log::Error("PLAYFAB: Score post failed: " + error.message);
            done(false, error);
        });
}

// With a frequency of 30 and the last post at 100, a call at 129 returns and one at 130 goes on.
// The time starts at 0, so the first post waits out an interval too. An unchanged score leaves the
// time alone, so a later change can go out on the next call.
void PlayfabLeaderboard::TryPostScore() {
    const double now = gameTime_ ? gameTime_() : 0;
    if (now - lastPostedScoreTime_ < config_->scorePostFrequency) return;
    if (!scoreHandler_) return;
    vantor::core::BigNumber score = scoreHandler_();
    if (score == lastPostedScore_) return;
    const vantor::core::BigNumber previous = lastPostedScore_;
    updateRequest_.Statistics[0].Value = vantor::core::BigNumberExtensions::ToCompressedInt(score.Value(), 3);
    // Both are set before Send: a missing client reports failure at once, and setting them
    // afterwards would overwrite the rollback below.
    lastPostedScoreTime_ = now;
    lastPostedScore_ = score;
    // With 10 posted before and 15 failing now, the kept score returns to 10, so 15 counts as
    // changed again. If PostScore has meanwhile moved it to 20, the 20 stays. The time is not
    // rolled back, which spaces out the retries.
    Send([alive = std::weak_ptr<bool>(alive_), this, previous, score](bool ok, const sdk::BackendError&) {
        if (alive.expired()) return;
        if (ok) {
            FetchPlayerEntry()->Catch([](const std::exception_ptr&) {});
            return;
        }
        // Not posted: the same score goes again once the interval has passed (unless it changed since).
        if (lastPostedScore_ == score) lastPostedScore_ = previous;
    });
}

// Posts at once, even an unchanged score or inside the interval, and records it for the comparison
// in TryPostScore. The promise also waits for the own row, so a failed fetch rejects it although
// the score was posted.
IPromisePtr<> PlayfabLeaderboard::PostScore() {
    // No score source: nothing to post.
    if (!scoreHandler_) return Promise<>::Resolved();
    vantor::core::BigNumber score = scoreHandler_();
    updateRequest_.Statistics[0].Value = vantor::core::BigNumberExtensions::ToCompressedInt(score.Value(), 3);
    lastPostedScore_ = score;
    auto result = Promise<>::Create();
    Send([alive = std::weak_ptr<bool>(alive_), this, result](bool ok, const sdk::BackendError& error) {
        if (!ok) {
            result->Reject(Failure(error.name.empty() ? sdk::ToName(error.code) : error.name));
            return;
        }
        if (alive.expired()) {
            result->Resolve();
            return;
        }
        FetchPlayerEntry()
            ->Done([result](LeaderboardPlayerEntry*) { result->Resolve(); })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    });
    return result;
}

IPromisePtr<LeaderboardPlayerEntry*> PlayfabLeaderboard::FetchPlayerEntry() {
    if (!client_) return Promise<LeaderboardPlayerEntry*>::Rejected(Failure("Not connected"));
    auto result = Promise<LeaderboardPlayerEntry*>::Create();
    client_->GetLeaderboardAroundPlayer(
        sdk::GetLeaderboardAroundPlayerRequest{config_->id, 1, 0, ""},
        [alive = std::weak_ptr<bool>(alive_), this, result](const sdk::GetLeaderboardResult& answer) {
            // A player without a row and a destroyed board look the same to the caller: a
            // rejection with an empty message.
            if (alive.expired() || answer.Leaderboard.empty()) {
                result->Reject(Failure(""));
                return;
            }
            // The old entry goes back before a new one is taken, so pointers from an earlier fetch
            // must not be kept.
            if (playerEntry_) playerEntry_->ReturnToPool();
            playerEntry_ = pool_.Take();
            Fill(*playerEntry_, answer.Leaderboard.front());
            if (profileHandler_) cloudProfile_ = profileHandler_();
            result->Resolve(playerEntry_);
            // The new own row may no longer agree with the list fetched earlier. The flag drops
            // before the event, so listeners already read it as false.
            entriesInSync_ = false;
            onPlayerEntryUpdated_.Raise();
        },
        [result](const sdk::BackendError& error) {
            platform::Log::Error(platform::Format("PLAYFAB: Cannot get player leaderboard entry: {0}", error.message));
            result->Reject(Failure(error.message));
        });
    return result;
}

// The global and friends lists share one buffer, so the answer that arrives last decides what
// GetPlayers returns. A failed request leaves the old rows and the sync flag as they were.
IPromisePtr<std::vector<LeaderboardPlayerEntry*>> PlayfabLeaderboard::FetchEntries(bool isFriendsOnly) {
    using Rows = std::vector<LeaderboardPlayerEntry*>;
    if (!client_) return Promise<Rows>::Rejected(Failure("Not connected"));
    auto result = Promise<Rows>::Create();
    auto ok = [alive = std::weak_ptr<bool>(alive_), this, result](const sdk::GetLeaderboardResult& answer) {
        // Unlike FetchPlayerEntry, a destroyed board gives an empty list here, not a rejection.
        if (alive.expired()) {
            result->Resolve({});
            return;
        }
        for (LeaderboardPlayerEntry* row : leaderboardBuffer_) row->ReturnToPool();
        leaderboardBuffer_.clear();
        for (const auto& row : answer.Leaderboard) {
            LeaderboardPlayerEntry* entry = pool_.Take();
            Fill(*entry, row);
            leaderboardBuffer_.push_back(entry);
        }
        result->Resolve(leaderboardBuffer_);
        entriesInSync_ = true;
    };
    auto fail = [result](const sdk::BackendError& error) {
        platform::Log::Error(platform::Format("PLAYFAB: Cannot get leaderboard: {0}", error.message));
        result->Reject(Failure(error.message));
    };
    if (isFriendsOnly)
        client_->GetFriendLeaderboard(sdk::GetFriendLeaderboardRequest{config_->id, RowCount(), true, 0}, ok, fail);
    else
        client_->GetLeaderboard(sdk::GetLeaderboardRequest{config_->id, 0, RowCount(), 0}, ok, fail);
    return result;
}

}  // namespace qorvane::playfab
