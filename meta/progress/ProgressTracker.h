#pragma once
// The progress tracker module: quests and achievements defined by its config (overwritten from the
// backend's title data "ProgressTrackerConfig"), the player's progress kept locally and in step with
// the backend ("GetProgressSummary", "GetProgress", "UploadProgress"), claims that only the backend
// grants ("ClaimQuestReward", "ClaimAchievementReward", whose new balance goes into the wallet),
// the live-version check ("GetVersion") and quest cooldown notifications on pause.
//
// Sync: at most once every 3 s of real time; equal checksums end it; a cloud total of 0, or a local
// total 2 or more ahead, uploads; otherwise the cloud copy is downloaded and adopted when its total
// is at least the local one. Every sync resolves.
//
// Claims: a code-200 answer forces the wallet's balance only when it carries a wallet (else the
// wallet is re-read) and replaces the item only when it carries one (else the local item stays and
// a sync starts). The progress is saved on pause and before every write of the save storage.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/Module.h"
#include "meta/progress/IProgressTracker.h"

namespace vantor::core {
class ICloudScriptManager;
class ICloudConfigManager;
class ISaveStorage;
class IBoot;
}  // namespace vantor::core

namespace qorvane::wallet {
class IWalletManager;
}

namespace qorvane::progresstracker {

class ProgressTracker : public vantor::core::Module, public IProgressTracker {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressTracker";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static constexpr double kSyncThrottleSeconds = 3.0;

    explicit ProgressTracker(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~ProgressTracker() override;

    // Set by hosts and tests before init; otherwise the config asset, the App's modules and clocks.
    std::shared_ptr<ProgressTrackerConfig> configAsset;
    std::string applicationIdentifier = "com.tessary.game";
    std::string applicationVersion = "1.0";
    // Seconds of real time since start-up (the engine's by default).
    std::function<double()> realtime;
    IProgressRestoreHandler* restoreHandler = nullptr;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    platform::Event<std::exception_ptr>& OnClaimError() override { return onClaimError_; }
    platform::Event<const AchievementData&>& OnAchievementUpdated() override { return onAchievementUpdated_; }
    platform::Event<const QuestData&>& OnQuestUpdated() override { return onQuestUpdated_; }
    vantor::core::IPromisePtr<AchievementSequence> GetAchievements() override;
    vantor::core::IPromisePtr<QuestSequence> GetQuests() override;
    vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override;
    vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) override;
    vantor::core::IPromisePtr<> ClaimAchievementReward(const std::string& id) override;
    vantor::core::IPromisePtr<> ClaimQuestReward(const std::string& id) override;
    ProgressItemStatus GetQuestStatus(const std::string& id) override;
    const QuestConfig* GetQuestConfig(const std::string& id) const override;
    QuestData* FindQuestData(const std::string& id) override;
    const AchievementConfig* GetAchievementConfig(const std::string& id) const override;
    std::chrono::seconds GetQuestCooldown(const std::string& id) override;
    ProgressItemStatus GetAchievementStatus(const std::string& id) override;
    void RefreshCredits() override;
    std::pair<int, int> GetQuestProgress(const std::string& id) override;
    std::tuple<int, int, int> GetAchievementProgress(const std::string& id) override;
    bool IsAnyRewardAvailable(bool& isQuest) override;
    vantor::core::IStatefulEvent<bool>& IsAppLive() override { return isLive_; }

    // The sync of the local data with the backend's copy (resolves in every case).
    vantor::core::IPromisePtr<> SyncData();
    vantor::core::IPromisePtr<> SyncConfig();
    vantor::core::IPromisePtr<> CheckVersion();
    // 32-bit sum (wrapping) over the data, with the current configs.
    int32_t CalculateTotalProgress(const ProgressData& data) const;
    void IncrementLocalQuest(const std::string& id, int amount);
    bool IncrementLocalAchievement(const std::string& id, int amount);
    // The pause work: quest cooldown notifications, then the two records into the save storage.
    void HandlePause();

    const ProgressData& LocalData() const { return localData_; }
    ProgressData& MutableLocalData() { return localData_; }
    const ProgressTrackerConfig& Config() const { return *config_; }
    void SetLastSyncTime(double seconds) { lastSyncTime_ = seconds; }

private:
    void ReleaseSubscriptions();
    int64_t Now() const;
    double Realtime() const;
    vantor::core::ISaveStorage* Storage() const;
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
    void RebuildMaps();
    QuestData* FindQuest(const std::string& id);
    AchievementData* FindAchievement(const std::string& id);
    // One claim through the cloud function `function`: the request carries the local item, the
    // answer's wallet goes into the wallet (or the wallet is read again), its item replaces the local
    // one (or a sync starts).
    template <typename Response, typename Request, typename Data>
    vantor::core::IPromisePtr<> Claim(const std::string& id, const char* function,
                                      Data* (ProgressTracker::*find)(const std::string&),
                                      std::optional<Data> Response::*item, platform::Event<const Data&>& updated);
    bool TryGetQuest(const std::string& id, const QuestConfig*& config, QuestData*& data);
    bool TryGetAchievement(const std::string& id, const AchievementConfig*& config, AchievementData*& data);
    void FillGaps();
    void Store();
    void RestoreData();
    void AutoSync();
    vantor::core::IPromisePtr<> Mirror(vantor::core::IPromisePtr<> claim);

    std::shared_ptr<ProgressTrackerConfig> config_;
    std::vector<std::pair<std::string, QuestConfig>> questConfigs_;
    std::vector<std::pair<std::string, AchievementConfig>> achievementConfigs_;
    ProgressData localData_;
    double lastSyncTime_ = 0;
    vantor::core::StatefulEvent<bool> isLive_{false};

    platform::Event<std::exception_ptr> onClaimError_;
    platform::Event<const AchievementData&> onAchievementUpdated_;
    platform::Event<const QuestData&> onQuestUpdated_;

    std::shared_ptr<vantor::core::ICloudScriptManager> cloud_;
    std::shared_ptr<vantor::core::ICloudConfigManager> configs_;
    std::shared_ptr<wallet::IWalletManager> wallet_;
    vantor::core::IBoot* boot_ = nullptr;
    platform::SubscriptionToken pauseToken_ = 0;
    platform::SubscriptionToken beforeSaveToken_ = 0;
    vantor::core::ISaveStorage* beforeSaveStorage_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::progresstracker
