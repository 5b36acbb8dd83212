#pragma once
// The progress tracker as game code and the tracker's UI see it: quests and achievements, their
// increments and claims, and whether this build is the live version of the app.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "meta/progress/ProgressRecords.h"
#include "platform/base/Event.h"

namespace qorvane::progresstracker {

// One row: the item's config, its live data and its claim.
template <typename TConfig, typename TData>
struct ProgressEntry {
    const TConfig* config = nullptr;
    TData* data = nullptr;
    std::function<vantor::core::IPromisePtr<>()> claim;
};

// A sequence over the tracker's local data that reads the data when it is walked (items without a
// config are left out).
template <typename TConfig, typename TData>
class ProgressSequence {
public:
    using Entry = ProgressEntry<TConfig, TData>;
    using Walker = std::function<std::vector<Entry>()>;
    ProgressSequence() = default;
    explicit ProgressSequence(Walker walker) : walker_(std::move(walker)) {}
    std::vector<Entry> Walk() const { return walker_ ? walker_() : std::vector<Entry>{}; }

private:
    Walker walker_;
};

using QuestSequence = ProgressSequence<QuestConfig, QuestData>;
using AchievementSequence = ProgressSequence<AchievementConfig, AchievementData>;

class IProgressTracker : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.IProgressTracker";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";

    virtual platform::Event<std::exception_ptr>& OnClaimError() = 0;
    virtual platform::Event<const AchievementData&>& OnAchievementUpdated() = 0;
    virtual platform::Event<const QuestData&>& OnQuestUpdated() = 0;

    virtual vantor::core::IPromisePtr<AchievementSequence> GetAchievements() = 0;
    virtual vantor::core::IPromisePtr<QuestSequence> GetQuests() = 0;
    // Rejected with the id (a not-found error) when there is no local data for it.
    virtual vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) = 0;
    virtual vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) = 0;
    virtual vantor::core::IPromisePtr<> ClaimAchievementReward(const std::string& id) = 0;
    virtual vantor::core::IPromisePtr<> ClaimQuestReward(const std::string& id) = 0;
    virtual ProgressItemStatus GetQuestStatus(const std::string& id) = 0;
    virtual const QuestConfig* GetQuestConfig(const std::string& id) const = 0;
    virtual QuestData* FindQuestData(const std::string& id) = 0;
    virtual const AchievementConfig* GetAchievementConfig(const std::string& id) const = 0;
    virtual std::chrono::seconds GetQuestCooldown(const std::string& id) = 0;
    virtual ProgressItemStatus GetAchievementStatus(const std::string& id) = 0;
    virtual void RefreshCredits() = 0;
    // (-1, -1) when not found.
    virtual std::pair<int, int> GetQuestProgress(const std::string& id) = 0;
    // (progress, target, step); (-1, -1, -1) when not found.
    virtual std::tuple<int, int, int> GetAchievementProgress(const std::string& id) = 0;
    virtual bool IsAnyRewardAvailable(bool& isQuest) = 0;
    virtual vantor::core::IStatefulEvent<bool>& IsAppLive() = 0;
};

// Asked on a first start without saved progress, for progress the player made before the tracker
// existed.
class IProgressRestoreHandler {
public:
    virtual ~IProgressRestoreHandler() = default;
    virtual void RestoreAchievements(const std::string& id, int current, int& pendingIncrements) = 0;
    virtual void RestoreQuests(const std::string& id, int current, int& pendingIncrements) = 0;
};

}  // namespace qorvane::progresstracker
