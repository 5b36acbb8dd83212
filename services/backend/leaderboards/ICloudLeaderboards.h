#pragma once
// Leaderboards: one board per backend statistic, with the player's own row, the global list and
// the list of social friends. Scores are big numbers; the backend keeps them packed into 32 bits
// with 3 significant digits.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/LinkToScriptable.h"
#include "assets/links/SpriteLink.h"
#include "assets/values/BigNumber.h"
#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/promises/IPromise.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/gfx/Image.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/BasePooled.h"

namespace qorvane::core {

using Texture = platform::gfx::Image;

// One row of a board (a pooled record: returning it to its pool drops its avatar).
class LeaderboardPlayerEntry : public vantor::core::BasePooled {
public:
    // 1-based rank.
    int64_t Position = 0;
    std::string DisplayName;
    vantor::core::BigNumber Score;
    // The player's picture, when the row names an avatar address.
    vantor::core::IPromisePtr<std::shared_ptr<Texture>> Avatar;
    std::shared_ptr<vantor::core::SpriteLink> ValueIcon;

    void Dispose() override { Avatar = nullptr; }

protected:
    void OnReturnedToPool() override { Dispose(); }
};

class ILeaderboard {
public:
    virtual ~ILeaderboard() = default;
    // True after a list fetch, false once the player's own row was refreshed since.
    virtual bool EntriesInSync() const = 0;
    virtual platform::Event<>& OnPlayerEntryUpdated() = 0;
    // The backend statistic's name.
    virtual std::string GetId() const = 0;
    // The localization key of the board's title.
    virtual std::string GetTitle() const = 0;
    virtual vantor::core::IPromisePtr<std::vector<LeaderboardPlayerEntry*>> FetchEntries(bool isFriendsOnly) = 0;
    // The rows of the last list fetch (valid until the next one).
    virtual std::vector<LeaderboardPlayerEntry*> GetPlayers() const = 0;
    virtual LeaderboardPlayerEntry* GetPlayerEntry() = 0;
    virtual vantor::core::IPromisePtr<LeaderboardPlayerEntry*> FetchPlayerEntry() = 0;
    virtual void TryPostScore() = 0;
    virtual vantor::core::IPromisePtr<> PostScore() = 0;
};

class ICloudLeaderboards : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<ICloudLeaderboards>& record);

    // The boards while logged in (built on first use); empty otherwise.
    virtual std::vector<std::shared_ptr<ILeaderboard>> GetLeaderboards() = 0;
    virtual vantor::core::IPromisePtr<> ForcePostAllScores() = 0;
};

// The game's source of scores, one per board id.
class ScoresHandler : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ScoresHandler";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    static void Describe(platform::json::RecordBuilder<ScoresHandler>& record);

    virtual std::function<vantor::core::BigNumber()> GetScoreForLeaderboard(const std::string& id) = 0;
    virtual bool CanPostScore(const std::string& id) = 0;
};

class ScoresHandlerLink : public vantor::core::LinkToScriptable<ScoresHandler> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ScoresHandlerLink";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    static void Describe(platform::json::RecordBuilder<ScoresHandlerLink>& record);
    using LinkToScriptable::LinkToScriptable;
    ScoresHandlerLink() = default;
};

}  // namespace qorvane::core

namespace qorvane::playfab {

// One board's settings (a data asset).
class PlayfabLeaderboardConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabLeaderboardConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabLeaderboardConfig>& record);

    std::shared_ptr<vantor::core::SpriteLink> valueIcon;
    std::string titleKey;
    std::string id;
    int32_t maxResultsCount = 100;
    // Least game time between two automatic posts, seconds.
    int32_t scorePostFrequency = 60;
};

class PlayfabLeaderboardConfigLink : public vantor::core::LinkToScriptable<PlayfabLeaderboardConfig> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabLeaderboardConfigLink";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabLeaderboardConfigLink>& record);
    using LinkToScriptable::LinkToScriptable;
    PlayfabLeaderboardConfigLink() = default;
};

class LeaderboardsConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.LeaderboardsConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<LeaderboardsConfig>& record);

    std::vector<std::shared_ptr<PlayfabLeaderboardConfigLink>> leaderboards;
    std::shared_ptr<qorvane::core::ScoresHandlerLink> scoresHandler;
};

}  // namespace qorvane::playfab

template <>
struct platform::reflect::TypeName<qorvane::core::ICloudLeaderboards>
    : vantor::core::FixedTypeName<"Qorvane.Core.ICloudLeaderboards", "Qorvane.Core"> {};
