/*
 * Keeps the player's quest and achievement progress in localData_, reconciles it with a cloud copy
 * and collects the rewards the backend grants. Start-up runs a fixed chain: title data, saved
 * records, a sync, the version check; AutoSync then repeats the title data, sync and version steps
 * on a timer. Increments change localData_ at once and sync afterwards, while a claim waits for
 * the backend's answer and takes over the record it returns. Config and record pointers lead into
 * containers that a later sync can rebuild, so ids are carried across asynchronous calls instead.
 * Promise callbacks check a weak reference to alive_ before using the tracker.
 */
#include "meta/progress/ProgressTracker.h"

#include <charconv>
#include <chrono>

#include "assets/save/ISaveStorage.h"
#include "kernel/app/AppState.h"
#include "kernel/app/BootConfig.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "kernel/time/IClock.h"
#include "kernel/timer/ITimer.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "platform/runtime/Time.h"
#include "services/backend/ICloudConfigManager.h"
#include "services/backend/ICloudScriptManager.h"
#include "services/notifications/INotificationsManager.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::progresstracker {

using vantor::core::CloudResult;
using vantor::core::CloudScriptResponseCode;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::PromisePtr;
using vantor::core::Promise;

namespace {

// A float read of the whole text (no locale, nothing left over).
bool ParseFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The end check turns a partial read into a failure: "1.2" passes, but "1.2.3" stops at the
    // second dot and returns false. In that case `out` has already been set to 1.2, so callers
    // must look at the result before the value.
    return ec == std::errc() && ptr == end;
}

template <typename T>
platform::json::Dom PlainArgs(const T& record) {
    return platform::json::ToPlainJson(record);
}

}  // namespace

ProgressTracker::ProgressTracker(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

// Covers a tracker destroyed without Unload. After an Unload the tokens are already 0 and the
// pointers null, so this second release does nothing.
ProgressTracker::~ProgressTracker() {
    *alive_ = false;
    ReleaseSubscriptions();
}

void ProgressTracker::Unload() {
    // The boot object and the save storage may go before this module does (a caller that still holds
    // the tracker after the app unloaded): let go of both here.
    ReleaseSubscriptions();
    Module::Unload();
}

// Can run any number of times: a token of 0 means not subscribed, and both tokens and pointers are
// cleared once the handlers are removed. The removals must come first, as they need the pointers.
void ProgressTracker::ReleaseSubscriptions() {
    if (pauseToken_ && boot_) boot_->RemoveOnPaused(pauseToken_);
    if (beforeSaveToken_ && beforeSaveStorage_) beforeSaveStorage_->RemoveOnBeforeSave(beforeSaveToken_);
    pauseToken_ = 0;
    beforeSaveToken_ = 0;
    boot_ = nullptr;
    beforeSaveStorage_ = nullptr;
}

// Unix seconds, the same scale as QuestData::unlockTimestamp, which the result is compared with.
// The app's clock is preferred; the system clock is used when there is no app or it has no clock.
int64_t ProgressTracker::Now() const {
    if (vantor::core::IClock* clock = app ? app->Clock() : nullptr) return clock->Now().Value();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds for the sync throttle only. They count from start-up unless the `realtime` hook replaces
// them, so a change of the device's wall clock does not stretch or shorten the throttle.
double ProgressTracker::Realtime() const {
    if (realtime) return realtime();
    return platform::Time::realtimeSinceStartupAsDouble();
}

vantor::core::ISaveStorage* ProgressTracker::Storage() const {
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

void ProgressTracker::Log(const std::string& message) const {
    if (config_ && config_->enableDebugLog) platform::Log::Info("PROGRESS TRACKER: " + message);
}

// Errors are also silent unless enableDebugLog is set, and before GetInitPromise has created
// config_. Messages that must show regardless go to platform::Log directly, as in RebuildMaps.
void ProgressTracker::LogError(const std::string& message) const {
    if (config_ && config_->enableDebugLog) platform::Log::Error("PROGRESS TRACKER: " + message);
}

// Resolves after the first sync and version check have finished. The steps are nested because each
// needs the one before: new records are built from the config maps, and the sync compares whatever
// records were loaded or created.
IPromisePtr<> ProgressTracker::GetInitPromise() {
    if (app) {
        cloud_ = app->GetModule<vantor::core::ICloudScriptManager>();
        configs_ = app->GetModule<vantor::core::ICloudConfigManager>();
        wallet_ = app->GetModule<wallet::IWalletManager>();
    }
    std::shared_ptr<ProgressTrackerConfig> asset = configAsset ? configAsset : GetModuleConfig<ProgressTrackerConfig>();
    // The run-time copy: title data overwrites it, never the asset.
    config_ = std::make_shared<ProgressTrackerConfig>();
    // The copy goes through JSON, so config_ shares no lists with the asset. With no asset the
    // defaults of ProgressTrackerConfig stand, for example a sync every 300 seconds with the
    // version check on.
    if (asset) platform::json::FromPlainJson(platform::json::ToPlainJson(*asset), *config_);
    std::weak_ptr<bool> weak = alive_;
    boot_ = app ? app->Boot() : nullptr;
    if (boot_)
        pauseToken_ = boot_->AddOnPaused([this, weak] {
            if (!weak.expired()) HandlePause();
        });
    if (vantor::core::ISaveStorage* storage = Storage()) {
        // The progress also goes into every write of the save, not only the one after a pause.
        beforeSaveStorage_ = storage;
        beforeSaveToken_ = storage->AddOnBeforeSave([this, weak] {
            if (!weak.expired()) Store();
        });
    }
    // While a version check is wanted, the game counts as not live until CheckVersion has an
    // answer.
    isLive_.SetValue(!config_->checkLiveVersion);

    auto result = Promise<>::Create();
    SyncConfig()->Done([this, weak, result] {
        if (weak.expired()) return;
        vantor::core::ISaveStorage* storage = Storage();
        std::shared_ptr<ProgressData> saved = storage ? storage->Load<ProgressData>() : nullptr;
        if (saved) {
            localData_ = *saved;
        } else {
            // No save was found, so the player starts with a record for every configured item.
            // Quests are created here whether or not autoStart is set; FillGaps, which runs on
            // later syncs, adds only those with autoStart.
            localData_ = ProgressData{};
            for (const auto& [id, config] : achievementConfigs_)
                localData_.achievements.push_back(config.CreateAchievement());
            for (const auto& [id, config] : questConfigs_) localData_.quests.push_back(config.CreateQuest());
            // Restoring calls into restoreHandler, so it waits until the app reports its modules
            // initialized. It is requested only on this branch: a player with a save is never
            // restored a second time.
            vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [this, weak] {
                if (!weak.expired()) RestoreData();
            });
        }
        SyncData()->Done([this, weak, result] {
            if (weak.expired()) return;
            CheckVersion()->Done([this, weak, result] {
                if (weak.expired()) return;
                // Starts the repeating pass without waiting for it, so the init promise does not
                // depend on the timer.
                AutoSync();
                result->Resolve();
            });
        });
    });
    return result;
}

// Copies the configs into the lookup lists, keeping their order. Clearing the lists invalidates
// every pointer that GetQuestConfig and GetAchievementConfig returned earlier, so those pointers
// must not be kept across a SyncConfig.
void ProgressTracker::RebuildMaps() {
    questConfigs_.clear();
    achievementConfigs_.clear();
    for (const QuestConfig& quest : config_->quests) {
        // The lookup searches the list being filled, so the first config with an id wins and later
        // ones are dropped.
        if (GetQuestConfig(quest.id)) {
            LogError("Multiple quests with same id: " + quest.id);
            continue;
        }
        questConfigs_.emplace_back(quest.id, quest);
    }
    for (const AchievementConfig& achievement : config_->achievements) {
        if (GetAchievementConfig(achievement.id)) {
            LogError("Multiple achievement with same id: " + achievement.id);
            continue;
        }
        // The rest of the class relies on this: any achievement config found by id has at least
        // one step.
        if (achievement.steps.empty()) {
            // Nothing to count or claim: left out rather than read out of range.
            platform::Log::Error("PROGRESS TRACKER: Achievement '" + achievement.id + "' has no steps; skipped");
            continue;
        }
        achievementConfigs_.emplace_back(achievement.id, achievement);
    }
}

// The promise resolves even when loading fails. The maps are then rebuilt from what config_ holds,
// so callers can chain the next step without an error branch. With no config manager the rebuild
// happens before this returns.
IPromisePtr<> ProgressTracker::SyncConfig() {
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    auto rebuild = [this, weak, result] {
        if (!weak.expired()) RebuildMaps();
        result->Resolve();
    };
    if (!configs_) {
        rebuild();
        return result;
    }
    configs_->LoadConfig(config_)->Then(rebuild, [rebuild](const std::exception_ptr&) { rebuild(); });
    return result;
}

const QuestConfig* ProgressTracker::GetQuestConfig(const std::string& id) const {
    for (const auto& [key, config] : questConfigs_)
        if (key == id) return &config;
    return nullptr;
}

const AchievementConfig* ProgressTracker::GetAchievementConfig(const std::string& id) const {
    for (const auto& [key, config] : achievementConfigs_)
        if (key == id) return &config;
    return nullptr;
}

// The pointer leads into localData_.quests and holds only until that vector grows in FillGaps or
// is replaced by a download in SyncData. Look the record up again after any asynchronous step.
QuestData* ProgressTracker::FindQuest(const std::string& id) {
    for (QuestData& quest : localData_.quests)
        if (quest.id == id) return &quest;
    return nullptr;
}

QuestData* ProgressTracker::FindQuestData(const std::string& id) { return FindQuest(id); }

AchievementData* ProgressTracker::FindAchievement(const std::string& id) {
    for (AchievementData& achievement : localData_.achievements)
        if (achievement.id == id) return &achievement;
    return nullptr;
}

// Sets both outputs even when it returns false, and either may then be null. Config and record can
// exist apart: a record may outlive its config, and a quest without autoStart may have no record
// yet.
bool ProgressTracker::TryGetQuest(const std::string& id, const QuestConfig*& config, QuestData*& data) {
    config = GetQuestConfig(id);
    data = FindQuest(id);
    if (!config) LogError("Cannot find Quest config with id '" + id + "'!");
    if (!data) LogError("Cannot find Quest data with id '" + id + "'!");
    return config && data;
}

bool ProgressTracker::TryGetAchievement(const std::string& id, const AchievementConfig*& config,
                                        AchievementData*& data) {
    config = GetAchievementConfig(id);
    data = FindAchievement(id);
    if (!config) LogError("Cannot find Achievement config with id '" + id + "'!");
    if (!data) LogError("Cannot find Achievement data with id '" + id + "'!");
    return config && data;
}

IPromisePtr<QuestSequence> ProgressTracker::GetQuests() {
    std::weak_ptr<bool> weak = alive_;
    // The records are read when this function runs, not when GetQuests is called, so it reflects
    // syncs and claims made in between. Once the tracker is gone it yields an empty list.
    return Promise<QuestSequence>::Resolved(QuestSequence([this, weak] {
        std::vector<QuestSequence::Entry> entries;
        if (weak.expired()) return entries;
        for (QuestData& quest : localData_.quests) {
            const QuestConfig* config = GetQuestConfig(quest.id);
            // A record whose config was removed from the title data is kept in localData_ but not
            // listed.
            if (!config) continue;
            std::string id = quest.id;
            // The entry's pointers are good only until the next sync. The claim callback therefore
            // takes a copy of the id and finds the record anew.
            entries.push_back({config, &quest, [this, id] { return ClaimQuestReward(id); }});
        }
        return entries;
    }));
}

IPromisePtr<AchievementSequence> ProgressTracker::GetAchievements() {
    std::weak_ptr<bool> weak = alive_;
    return Promise<AchievementSequence>::Resolved(AchievementSequence([this, weak] {
        std::vector<AchievementSequence::Entry> entries;
        if (weak.expired()) return entries;
        // Works as in GetQuests: records without a config are left out, and each claim callback
        // holds an id rather than the record.
        for (AchievementData& achievement : localData_.achievements) {
            const AchievementConfig* config = GetAchievementConfig(achievement.id);
            if (!config) continue;
            std::string id = achievement.id;
            entries.push_back({config, &achievement, [this, id] { return ClaimAchievementReward(id); }});
        }
        return entries;
    }));
}

// Rejects only when the player has no record of the quest. A quest that is completed, on cooldown
// or without a config is left unchanged with a logged error, and the promise still resolves. It
// does not wait for the sync either, so resolving says nothing about the cloud copy.
IPromisePtr<> ProgressTracker::IncrementQuest(const std::string& id, int amount) {
    if (!FindQuest(id)) return Promise<>::Rejected(platform::MakeError<platform::NotFoundException>(id));
    IncrementLocalQuest(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

IPromisePtr<> ProgressTracker::IncrementAchievement(const std::string& id, int amount) {
    if (!FindAchievement(id)) return Promise<>::Rejected(platform::MakeError<platform::NotFoundException>(id));
    IncrementLocalAchievement(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

// Changes the record without syncing, which lets RestoreData call it while it walks localData_.
// Amounts of 0 or less are ignored, so progress cannot be lowered this way.
void ProgressTracker::IncrementLocalQuest(const std::string& id, int amount) {
    if (amount <= 0) return;
    const QuestConfig* config = GetQuestConfig(id);
    if (!config) {
        LogError("Cannot increment quest with id '" + id + "'! Doesn't exist");
        return;
    }
    QuestData* data = FindQuest(id);
    if (!data) {
        LogError("Cannot find Quest data with id '" + id + "'!");
        return;
    }
    // The status must be read before the progress is changed: for a claimed repeatable quest the
    // call clears the claimed flag and returns Active, which is what lets the next round begin.
    const ProgressItemStatus status = data->GetStatus(*config, Now());
    if (status != ProgressItemStatus::Active) {
        LogError("Cannot increment quest with id '" + id + "'! Current status is " + std::string(EnumName(status)));
        return;
    }
    // Added in 64 bits so a large amount cannot overflow, then capped at the target: progress 7
    // plus 5 with a target of 10 is stored as 10, and the extra 2 are lost.
    const int64_t sum = int64_t{data->progress} + amount;
    data->progress = static_cast<int32_t>(std::min<int64_t>(sum, config->targetAmount));
    onQuestUpdated_.Raise(*data);
}

// Returns false for an amount of 0 or less, or when config or record is not found. Otherwise the
// update event is raised and the result is true, even if currentStep lies past the last step and
// nothing was added.
bool ProgressTracker::IncrementLocalAchievement(const std::string& id, int amount) {
    if (amount <= 0) return false;
    const AchievementConfig* config = nullptr;
    AchievementData* data = nullptr;
    if (!TryGetAchievement(id, config, data)) return false;
    const auto stepCount = static_cast<int32_t>(config->steps.size());
    if (data->currentStep >= 0 && data->currentStep < stepCount) {
        int64_t add = amount;
        while (true) {
            // Not null here: currentStep was checked against the config before the loop and is
            // raised only while a further step exists. A step the record does not hold yet is
            // created with its startAmount.
            AchievementData::Step* step = data->CurrentStep(*config);
            const int32_t target = config->steps[static_cast<size_t>(data->currentStep)].targetAmount;
            const int64_t progress = int64_t{step->progress} + add;
            if (progress < target) {
                step->progress = static_cast<int32_t>(progress);
                break;
            }
            step->progress = target;
            // The surplus moves on only with allowOvershoot. Say step 0 has target 10 and step 1
            // has startAmount 10 and target 25: at progress 8, adding 5 fills step 0 at 10 and
            // carries 3, so step 1 goes from 10 to 13. Without allowOvershoot the 3 are dropped
            // and currentStep stays at 0. A sum that meets the target exactly leaves nothing to
            // carry and also stays on the step.
            add = progress - target;
            if (add < 1 || !config->allowOvershoot || data->currentStep >= stepCount - 1) break;
            data->currentStep += 1;
        }
    }
    onAchievementUpdated_.Raise(*data);
    return true;
}

// Obsolete stands for an unknown id as well as for a config or a record without its counterpart.
// Asking can change the record, since GetStatus clears the claimed flag of a repeatable quest.
ProgressItemStatus ProgressTracker::GetQuestStatus(const std::string& id) {
    const QuestConfig* config = nullptr;
    QuestData* data = nullptr;
    if (!TryGetQuest(id, config, data)) return ProgressItemStatus::Obsolete;
    return data->GetStatus(*config, Now());
}

ProgressItemStatus ProgressTracker::GetAchievementStatus(const std::string& id) {
    const AchievementConfig* config = nullptr;
    AchievementData* data = nullptr;
    if (!TryGetAchievement(id, config, data)) return ProgressItemStatus::Obsolete;
    return data->GetStatus(*config);
}

// Seconds left until unlockTimestamp, never negative: unlocking at 1000 gives 60 at time 940 and 0
// from 1000 on. An unknown quest also gives 0, without the log entry TryGetQuest would write.
std::chrono::seconds ProgressTracker::GetQuestCooldown(const std::string& id) {
    const QuestConfig* config = GetQuestConfig(id);
    QuestData* data = FindQuest(id);
    if (!config || !data) return std::chrono::seconds(0);
    const int64_t now = Now();
    return now < data->unlockTimestamp ? std::chrono::seconds(data->unlockTimestamp - now) : std::chrono::seconds(0);
}

void ProgressTracker::RefreshCredits() {
    if (wallet_) wallet_->Refresh();
}

std::pair<int, int> ProgressTracker::GetQuestProgress(const std::string& id) {
    const QuestConfig* config = nullptr;
    QuestData* data = nullptr;
    if (!TryGetQuest(id, config, data)) return {-1, -1};
    return data->GetProgress(*config);
}

// Progress, target and the zero-based current step, or -1 three times when config or record is not
// found. After the last claim the step can equal the number of configured steps, so check it
// before using it as an index.
std::tuple<int, int, int> ProgressTracker::GetAchievementProgress(const std::string& id) {
    const AchievementConfig* config = nullptr;
    AchievementData* data = nullptr;
    if (!TryGetAchievement(id, config, data)) return {-1, -1, -1};
    auto [progress, target] = data->GetProgress(*config);
    return {progress, target, data->currentStep};
}

// Quests are searched first, so when both kinds have a reward waiting `isQuest` is true. It is set
// to false when nothing is found, so only the return value tells that case from an achievement.
bool ProgressTracker::IsAnyRewardAvailable(bool& isQuest) {
    const int64_t now = Now();
    for (QuestData& quest : localData_.quests) {
        const QuestConfig* config = GetQuestConfig(quest.id);
        if (config && quest.GetStatus(*config, now) == ProgressItemStatus::Completed) {
            isQuest = true;
            return true;
        }
    }
    for (AchievementData& achievement : localData_.achievements) {
        const AchievementConfig* config = GetAchievementConfig(achievement.id);
        if (config && achievement.GetStatus(*config) == ProgressItemStatus::Completed) {
            isQuest = false;
            return true;
        }
    }
    isQuest = false;
    return false;
}

// One number that grows with progress, used by SyncData to judge which copy is further along. A
// step counts its progress, plus 1 if claimed, plus 1 for existing. A quest at progress 3 with
// target 5 and two completions counts 3 + 2 * 5 + 10 = 23. The sum is unsigned so that overflow
// wraps instead of being undefined.
int32_t ProgressTracker::CalculateTotalProgress(const ProgressData& data) const {
    uint32_t total = 0;
    for (const AchievementData& achievement : data.achievements)
        for (const AchievementData::Step& step : achievement.steps)
            total += static_cast<uint32_t>(step.progress) + (step.rewardClaimed ? 1u : 0u) + 1u;
    for (const QuestData& quest : data.quests) {
        const QuestConfig* config = GetQuestConfig(quest.id);
        // Without a config there is no target to multiply by, so the quest adds nothing. The total
        // thus depends on the loaded configs and can change after a SyncConfig with the same
        // records.
        if (!config) continue;
        total += static_cast<uint32_t>(quest.progress) +
                 static_cast<uint32_t>(quest.completedTimesAmount) * static_cast<uint32_t>(config->targetAmount) + 10u;
    }
    return static_cast<int32_t>(total);
}

// Gives records to items added to the config since the last sync. It can grow both vectors, which
// invalidates record pointers and iterators, so it must not run while localData_ is being walked.
void ProgressTracker::FillGaps() {
    for (const auto& [id, config] : questConfigs_)
        if (config.autoStart && !FindQuest(id)) localData_.quests.push_back(config.CreateQuest());
    for (const auto& [id, config] : achievementConfigs_)
        if (!FindAchievement(id)) localData_.achievements.push_back(config.CreateAchievement());
}

// Compares checksums first and moves data only when they differ, one way or the other. The promise
// resolves on every outcome, including errors and a throttled call, so resolving does not mean the
// copies match.
IPromisePtr<> ProgressTracker::SyncData() {
    const double now = Realtime();
    if (now - lastSyncTime_ < kSyncThrottleSeconds) return Promise<>::Resolved();
    // Set before any work, so a sync that fails also holds back the next one for
    // kSyncThrottleSeconds.
    lastSyncTime_ = now;
    auto result = Promise<>::Create();
    try {
        FillGaps();
        if (!cloud_) {
            result->Resolve();
            return result;
        }
        std::weak_ptr<bool> weak = alive_;
        cloud_->ExecuteCloudScript<GetSummaryResponse>("GetProgressSummary", nullptr, false)
            ->Done([this, weak, result](const CloudResult<GetSummaryResponse>& summary) {
                if (weak.expired()) return result->Resolve();
                try {
                    if (summary.code != CloudScriptResponseCode::OK || !summary.value) return result->Resolve();
                    const std::string checksum = localData_.CalculateChecksum();
                    if (checksum == summary.value->md5) return result->Resolve();
                    const int32_t local = CalculateTotalProgress(localData_);
                    const int32_t cloud = summary.value->totalProgress;
                    // With 23 locally, a cloud total of 22 or more asks for the download and 21 or
                    // less leads to an upload. So on equal totals with different content the cloud
                    // copy is tried first. A cloud total of 0 goes straight to the upload. The
                    // subtraction is done in 64 bits because the difference of two 32-bit totals
                    // may not fit in 32.
                    if (cloud != 0 && int64_t{local} - cloud < 2) {
                        Log("Getting progress from cloud...");
                        cloud_->ExecuteCloudScript<GetProgressDataResponse>("GetProgress", nullptr, false)
                            ->Done([this, weak, result, local](const CloudResult<GetProgressDataResponse>& answer) {
                                if (!weak.expired() && answer.code == CloudScriptResponseCode::OK && answer.value) {
                                    ProgressData downloaded{answer.value->achievements, answer.value->quests};
                                    // The downloaded records are totalled again with the local
                                    // configs instead of relying on the summary. If they come to
                                    // less than the local total they are discarded and the local
                                    // progress stays.
                                    if (CalculateTotalProgress(downloaded) >= local) {
                                        Log("Downloaded progress from cloud");
                                        // Replaces all records at once, so every pointer from
                                        // FindQuest or FindAchievement ends here. No update event
                                        // is raised for the change.
                                        localData_ = std::move(downloaded);
                                    }
                                }
                                result->Resolve();
                            });
                        return;
                    }
                    GetProgressDataResponse upload;
                    upload.version = 0;
                    if (app && app->Boot() && app->Boot()->Config())
                        upload.version = app->Boot()->Config()->buildNumber;
                    upload.bundle = applicationIdentifier;
                    upload.achievements = localData_.achievements;
                    upload.quests = localData_.quests;
                    // Checksum and total were taken from the same localData_ that is copied into
                    // the upload, with nothing changing it in between, so the three agree.
                    upload.md5 = checksum;
                    upload.totalProgress = local;
                    cloud_->ExecuteCloudScript<UploadProgressResponse>("UploadProgress", PlainArgs(upload), false)
                        ->Done([this, weak, result](const CloudResult<UploadProgressResponse>& answer) {
                            if (!weak.expired()) {
                                if (answer.code == CloudScriptResponseCode::OK)
                                    Log("Uploaded local progress to cloud");
                                else
                                    Log("Uploaded local progress to cloud failed: " +
                                        std::string(vantor::core::EnumName(answer.code)));
                            }
                            result->Resolve();
                        });
                } catch (const std::exception& e) {
                    // This callback can run after SyncData has returned, when the outer handler no
                    // longer covers it, so it needs its own to get the promise resolved.
                    LogError(std::string("SyncData error: ") + e.what());
                    result->Resolve();
                }
            });
    } catch (const std::exception& e) {
        LogError(std::string("SyncData error: ") + e.what());
        result->Resolve();
    }
    return result;
}

// Sets isLive_ to false when a check is wanted but there is no cloud or the call fails. With the
// check switched off the value is left alone.
IPromisePtr<> ProgressTracker::CheckVersion() {
    if (!config_->checkLiveVersion || !cloud_) {
        if (config_->checkLiveVersion) isLive_.SetValue(false);
        return Promise<>::Resolved();
    }
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    cloud_
        ->ExecuteCloudScript<GetVersionResponse>("GetVersion", PlainArgs(GetVersionArgs{applicationIdentifier}), false)
        ->Done([this, weak, result](const CloudResult<GetVersionResponse>& answer) {
            if (!weak.expired()) {
                if (answer.code != CloudScriptResponseCode::OK) {
                    isLive_.SetValue(false);
                } else {
                    // Once the call itself succeeds, doubt counts as live: an answer code other
                    // than 200, or a version that does not parse as one number, keeps this true.
                    // With live version 1.3, app 1.2 and 1.3 are live and 1.4 is not.
                    bool live = true;
                    double liveVersion = 0, appVersion = 0;
                    if (answer.value && answer.value->code == 200 && ParseFloat(answer.value->version, liveVersion) &&
                        ParseFloat(applicationVersion, appVersion)) {
                        platform::Log::Info("PROGRESS TRACKER: Live version: " + answer.value->version +
                                            ", App version: " + applicationVersion);
                        live = appVersion <= liveVersion;
                    }
                    isLive_.SetValue(live);
                }
            }
            result->Resolve();
        });
    return result;
}

// One pass that schedules the next only after it has finished, so passes do not overlap and the
// interval counts from the end of a pass. The frequency is read anew each time, as title data may
// change it; reading 0 ends the chain, and so does an app without a timer.
void ProgressTracker::AutoSync() {
    if (config_->configSyncFrequencySeconds == 0) return;
    std::weak_ptr<bool> weak = alive_;
    SyncConfig()->Done([this, weak] {
        if (weak.expired()) return;
        SyncData()->Done([this, weak] {
            if (weak.expired()) return;
            CheckVersion()->Done([this, weak] {
                if (weak.expired()) return;
                Log("AutoSync completed");
                vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
                if (!timer) return;
                timer->WaitForUnscaled(static_cast<float>(config_->configSyncFrequencySeconds))->Done([this, weak] {
                    if (!weak.expired()) AutoSync();
                });
            });
        });
    });
}

// Passes on the outcome of a claim and raises onClaimError_ before rejecting, so listeners hear of
// a failure even if the caller ignores the returned promise.
IPromisePtr<> ProgressTracker::Mirror(IPromisePtr<> claim) {
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    claim->Done([result] { result->Resolve(); }).Catch([this, weak, result](const std::exception_ptr& error) {
        if (!weak.expired()) onClaimError_.Raise(error);
        result->Reject(error);
    });
    return result;
}

namespace {

// The rejection of a claim whose answer is not a granted one.
std::exception_ptr ClaimFailure(CloudScriptResponseCode code, bool hasRecord, int answerCode) {
    // Checked from the outside in: first the call's own code, then whether it brought an answer,
    // then the code inside it. A successful call whose answer holds code 409 is rejected with the
    // text "409".
    if (code != CloudScriptResponseCode::OK)
        return platform::MakeError<platform::InvalidOperationException>(std::string(vantor::core::EnumName(code)));
    if (!hasRecord) return platform::MakeError<platform::InvalidOperationException>("Invalid response");
    return platform::MakeError<platform::InvalidOperationException>(std::to_string(answerCode));
}

int BuildNumber(vantor::core::IApp* app) {
    return app && app->Boot() && app->Boot()->Config() ? app->Boot()->Config()->buildNumber : 0;
}

}  // namespace

// Shared by both kinds of claim; `find` locates the record and `item` names the answer's field
// with the new one. An unknown id is rejected before Mirror is set up, so it raises no
// onClaimError_, unlike the failures after it. Nothing local changes until the backend has granted
// the claim.
template <typename Response, typename Request, typename Data>
IPromisePtr<> ProgressTracker::Claim(const std::string& id, const char* function,
                                     Data* (ProgressTracker::*find)(const std::string&),
                                     std::optional<Data> Response::*item, platform::Event<const Data&>& updated) {
    Data* data = (this->*find)(id);
    if (!data) return Promise<>::Rejected(platform::MakeError<platform::NotFoundException>(id));
    auto claim = Promise<>::Create();
    auto out = Mirror(claim);
    if (!cloud_) {
        claim->Reject(ClaimFailure(CloudScriptResponseCode::NotLoggedIn, false, 0));
        return out;
    }
    // Filled by position, so the request records must keep the order data, version, bundle. The
    // record is copied as it stands now.
    Request request{*data, BuildNumber(app), applicationIdentifier};
    std::weak_ptr<bool> weak = alive_;
    cloud_->ExecuteCloudScript<Response>(function, PlainArgs(request), true)
        ->Done([this, weak, claim, id, find, item, &updated](const CloudResult<Response>& answer) {
            if (weak.expired()) return claim->Reject(platform::MakeError<platform::InvalidOperationException>(id));
            if (answer.code != CloudScriptResponseCode::OK || !answer.value || answer.value->code != 200)
                return claim->Reject(
                    ClaimFailure(answer.code, answer.value.has_value(), answer.value ? answer.value->code : 0));
            const Response& granted = *answer.value;
            if (wallet_) {
                // A wallet in the answer gives the new balance directly; without one the wallet is
                // told to refresh. This comes before the update event, so its listeners run after
                // the wallet was notified.
                if (granted.wallet)
                    wallet_->ForceRefresh(granted.wallet->glimmetCredits);
                else
                    wallet_->Refresh();
            }
            if (const std::optional<Data>& grantedItem = granted.*item) {
                // Looked up again by id because a sync may have moved or replaced the records
                // while the call was under way. If the record is gone the claim still resolves, as
                // the reward was granted.
                if (Data* local = (this->*find)(id)) {
                    *local = *grantedItem;
                    updated.Raise(*local);
                }
            } else {
                // The answer brought no record, so the change has to come through a sync. This
                // value defeats the throttle: now + kSyncThrottleSeconds is at least the limit for
                // any start-up time from 0 up.
                lastSyncTime_ = -kSyncThrottleSeconds;
                SyncData();
            }
            claim->Resolve();
        });
    return out;
}

IPromisePtr<> ProgressTracker::ClaimQuestReward(const std::string& id) {
    return Claim<ClaimQuestRewardResponse, ClaimQuestRequest>(id, "ClaimQuestReward", &ProgressTracker::FindQuest,
                                                              &ClaimQuestRewardResponse::quest, onQuestUpdated_);
}

IPromisePtr<> ProgressTracker::ClaimAchievementReward(const std::string& id) {
    return Claim<ClaimAchievementRewardResponse, ClaimAchievementRequest>(
        id, "ClaimAchievementReward", &ProgressTracker::FindAchievement, &ClaimAchievementRewardResponse::achievement,
        onAchievementUpdated_);
}

// Schedules a notification for each quest whose cooldown outlasts the configured minimum, then
// stores the progress. With the minimum at 300, a quest unlocking in 1000 seconds gets one and a
// quest unlocking in 200 does not. Storing comes last so that claimed flags cleared by GetStatus
// are included.
void ProgressTracker::HandlePause() {
    if (auto notifications = app ? app->GetModule<qorvane::notifications::INotificationsManager>() : nullptr) {
        const int64_t now = Now();
        for (QuestData& quest : localData_.quests) {
            const QuestConfig* config = GetQuestConfig(quest.id);
            if (!config || quest.GetStatus(*config, now) != ProgressItemStatus::OnCooldown) continue;
            const int64_t delay = quest.unlockTimestamp - now;
            if (delay > config_->minDelayToShowQuestNotification)
                notifications->ScheduleDefault(config_->questNotificationMessageKey, config_->questNotificationDescKey,
                                               delay, std::nullopt, std::nullopt);
        }
    }
    Store();
}

// Puts the checksum and a copy of the records into the save storage, both taken from the same
// state. Later changes to localData_ reach the storage only with the next call.
void ProgressTracker::Store() {
    vantor::core::ISaveStorage* storage = Storage();
    if (!storage) return;
    storage->Save<ProgressChecksum>(
        std::make_shared<ProgressChecksum>(ProgressChecksum{localData_.CalculateChecksum()}));
    storage->Save<ProgressData>(std::make_shared<ProgressData>(localData_));
}

// Lets restoreHandler add progress to the freshly created records of a player without a save. It
// is given each item's current progress and sets the amount to add; 0 changes nothing.
void ProgressTracker::RestoreData() {
    if (restoreHandler) {
        for (AchievementData& achievement : localData_.achievements) {
            const AchievementConfig* config = GetAchievementConfig(achievement.id);
            AchievementData::Step* step = config ? achievement.CurrentStep(*config) : nullptr;
            int pending = 0;
            restoreHandler->RestoreAchievements(achievement.id, step ? step->progress : 0, pending);
            // The local variant is used because IncrementAchievement would start a sync, and
            // FillGaps could then grow the vector this loop walks.
            IncrementLocalAchievement(achievement.id, pending);
        }
        for (QuestData& quest : localData_.quests) {
            int pending = 0;
            restoreHandler->RestoreQuests(quest.id, quest.progress, pending);
            IncrementLocalQuest(quest.id, pending);
        }
    }
    // Drops the time of the sync made during start-up, so that one does not hold this one back.
    // The call comes after both loops because it may add or replace records.
    lastSyncTime_ = 0;
    SyncData();
}

}  // namespace qorvane::progresstracker
