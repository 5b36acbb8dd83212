#pragma once
// The records of quests and achievements: their definitions (configs, from the module config and
// the backend's title data) and the player's progress (saved locally and kept in step with the
// backend). Field names are the keys of the local save, the backend payloads and the title data;
// the field order is part of the checksum other installs compare with, so neither may change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "meta/wallet/Wallet.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {
class SpriteLink;
}

namespace qorvane::progresstracker {

enum class ProgressItemStatus : int32_t { Active = 0, Completed = 1, Rewarded = 2, OnCooldown = 3, Obsolete = 4 };
std::string_view EnumName(ProgressItemStatus status);

struct ProgressItemConfig {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressItemConfig";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ProgressItemConfig>& record);

    std::string id;
    // The title is always formatted with one argument, the target amount.
    std::string titleKey;
    std::string descriptionKey;
    std::shared_ptr<vantor::core::SpriteLink> icon;
};

struct QuestData;
struct AchievementData;

struct QuestConfig : ProgressItemConfig {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.QuestConfig";
    static void Describe(platform::json::RecordBuilder<QuestConfig>& record);

    int32_t targetAmount = 0;
    // A quest missing from the local progress is added at each sync only when set.
    bool autoStart = false;
    // Read by the backend only.
    std::vector<std::string> questsToUnlock;
    int32_t cooldownHours = 0;
    bool repeatable = false;
    int32_t reward = 0;

    QuestData CreateQuest() const;
};

struct AchievementConfig : ProgressItemConfig {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.AchievementConfig";
    static void Describe(platform::json::RecordBuilder<AchievementConfig>& record);

    struct StepConfig {
        static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.AchievementConfig+StepConfig";
        static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
        static void Describe(platform::json::RecordBuilder<StepConfig>& record);
        int32_t reward = 0;
        // The progress a new step starts with, and the lower end of its bar.
        int32_t startAmount = 0;
        int32_t targetAmount = 0;
    };

    std::vector<StepConfig> steps{StepConfig{}};
    bool allowOvershoot = false;

    // Needs at least one step (the tracker skips configs without steps).
    AchievementData CreateAchievement() const;
};

// Progress of one quest. `unlockTimestamp` (Unix seconds, 0 = none) and `completedTimesAmount` are
// set by the backend only.
struct QuestData {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.QuestData";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<QuestData>& record);

    int64_t unlockTimestamp = 0;
    std::string id;
    bool rewardClaimed = false;
    int32_t progress = 0;
    int32_t completedTimesAmount = 0;

    const std::string& GetId() const { return id; }
    std::pair<int32_t, int32_t> GetProgress(const QuestConfig& config) const { return {progress, config.targetAmount}; }
    float GetProgressNormalized(const QuestConfig& config) const;
    // A claimed repeatable quest has its flag cleared here and reads Active (the record changes).
    // On cooldown while `now` is at most `unlockTimestamp`.
    ProgressItemStatus GetStatus(const QuestConfig& config, int64_t now);
    int32_t GetReward(const QuestConfig& config) const { return config.reward; }
};

struct AchievementData {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.AchievementData";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<AchievementData>& record);

    struct Step {
        static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.AchievementData+Step";
        static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
        static void Describe(platform::json::RecordBuilder<Step>& record);
        bool rewardClaimed = false;
        int32_t progress = 0;
    };

    std::vector<Step> steps;
    // The step in progress; the backend sets it to the configured count after the last claim.
    int32_t currentStep = 0;
    std::string id;

    const std::string& GetId() const { return id; }
    // The current step, grown with fresh steps from the config up to `currentStep` when the record
    // (from the backend or a save) holds fewer; none when `currentStep` is outside the config.
    Step* CurrentStep(const AchievementConfig& config);
    std::pair<int32_t, int32_t> GetProgress(const AchievementConfig& config) const;
    float GetProgressNormalized(const AchievementConfig& config) const;
    ProgressItemStatus GetStatus(const AchievementConfig& config);
    int32_t GetReward(const AchievementConfig& config) const;
};

// The player's local progress (a save entry).
struct ProgressData {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressTracker+ProgressData";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ProgressData>& record);

    std::vector<AchievementData> achievements;
    std::vector<QuestData> quests;

    // Base64 (padded) of the MD5 of the compact JSON of the fields in declaration order.
    std::string CalculateChecksum() const;
    // The compact JSON the checksum is taken over.
    std::string ChecksumText() const;
};

// The checksum of the local progress when it was saved (a save entry nothing reads back).
struct ProgressChecksum {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressTracker+ProgressChecksum";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ProgressChecksum>& record);
    std::string md5;
};

// Base64 with the standard alphabet and padding, no line breaks.
std::string Base64(const unsigned char* bytes, size_t size);
// Base64 of the MD5 digest of `text`.
std::string Md5Base64(std::string_view text);

class ProgressTrackerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressTrackerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ProgressTrackerConfig>& record);

    std::vector<AchievementConfig> achievements;
    std::vector<QuestConfig> quests;
    std::string questNotificationMessageKey = "daily_quest_notification_msg";
    std::string questNotificationDescKey = "daily_quest_notification_desc";
    // A cooldown notification needs a longer delay than this (seconds).
    int32_t minDelayToShowQuestNotification = 300;
    // Seconds between auto-sync passes; 0 turns auto-sync off.
    int32_t configSyncFrequencySeconds = 300;
    bool checkLiveVersion = true;
};

// ---- cloud-function records ----

struct GetVersionArgs {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.GetVersionArgs";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<GetVersionArgs>& record);
    std::string bundleId;
};

struct GetVersionResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.GetVersionResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<GetVersionResponse>& record);
    int32_t code = 0;
    std::string version;
};

struct GetSummaryResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.GetSummaryResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<GetSummaryResponse>& record);
    int32_t totalProgress = 0;
    std::string md5;
};

// The answer of "GetProgress" and the argument of "UploadProgress".
struct GetProgressDataResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.GetProgressDataResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<GetProgressDataResponse>& record);
    std::vector<AchievementData> achievements;
    std::vector<QuestData> quests;
    int32_t totalProgress = 0;
    std::string md5;
    std::string bundle;
    int32_t version = 0;
};

struct UploadProgressResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.UploadProgressResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<UploadProgressResponse>& record);
    int32_t code = 500;
};

struct ClaimQuestRequest {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ClaimQuestRequest";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ClaimQuestRequest>& record);
    QuestData data;
    int32_t version = 0;
    std::string bundle;
};

struct ClaimAchievementRequest {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ClaimAchievementRequest";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ClaimAchievementRequest>& record);
    AchievementData data;
    int32_t version = 0;
    std::string bundle;
};

// `quest` and `wallet` are none when the answer lacks them.
struct ClaimQuestRewardResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ClaimQuestRewardResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ClaimQuestRewardResponse>& record);
    int32_t code = 500;
    std::optional<QuestData> quest;
    std::optional<wallet::Wallet> wallet;
};

struct ClaimAchievementRewardResponse {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ClaimAchievementRewardResponse";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ClaimAchievementRewardResponse>& record);
    int32_t code = 500;
    std::optional<AchievementData> achievement;
    std::optional<wallet::Wallet> wallet;
};

}  // namespace qorvane::progresstracker
