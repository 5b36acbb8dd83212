/*
 * Describes the tracker's configs, progress and server messages as records, and holds the rules
 * that turn a config plus progress into a status. The progress data refers to its config only by
 * id, so the status and progress methods take the config as an argument and do not check that the
 * two belong together. Both GetStatus methods may change the data while answering, so they are
 * more than plain reads. For the checksum, ProgressData is dumped as JSON text, hashed with MD5
 * and written as Base64, which makes the described keys part of the result.
 */
#include "meta/progress/ProgressRecords.h"

#include <algorithm>

#include "assets/links/SpriteLink.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/codec/Digest.h"
#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::progresstracker {

std::string_view EnumName(ProgressItemStatus status) {
    switch (status) {
        case ProgressItemStatus::Active: return "Active";
        case ProgressItemStatus::Completed: return "Completed";
        case ProgressItemStatus::Rewarded: return "Rewarded";
        case ProgressItemStatus::OnCooldown: return "OnCooldown";
        case ProgressItemStatus::Obsolete: return "Obsolete";
    }
    // Covers values outside the enumerators above, such as a number cast to the enum.
    return "Unknown";
}

void ProgressItemConfig::Describe(platform::json::RecordBuilder<ProgressItemConfig>& record) {
    record.Field("id", &ProgressItemConfig::id)
        .Field("titleKey", &ProgressItemConfig::titleKey)
        .Field("descriptionKey", &ProgressItemConfig::descriptionKey)
        .Field("icon", &ProgressItemConfig::icon);
}

void QuestConfig::Describe(platform::json::RecordBuilder<QuestConfig>& record) {
    // Brings in id, titleKey, descriptionKey and icon, which achievements share in the same way.
    record.Base<ProgressItemConfig>()
        .Field("targetAmount", &QuestConfig::targetAmount)
        .Field("autoStart", &QuestConfig::autoStart)
        .Field("questsToUnlock", &QuestConfig::questsToUnlock)
        .Field("cooldownHours", &QuestConfig::cooldownHours)
        .Field("repeatable", &QuestConfig::repeatable)
        .Field("reward", &QuestConfig::reward);
}

// Steps carry no id. Entry i of AchievementData::steps belongs to entry i of the config, so
// inserting or reordering config steps moves existing progress to other targets.
void AchievementConfig::StepConfig::Describe(platform::json::RecordBuilder<StepConfig>& record) {
    record.Field("reward", &StepConfig::reward)
        .Field("startAmount", &StepConfig::startAmount)
        .Field("targetAmount", &StepConfig::targetAmount);
}

void AchievementConfig::Describe(platform::json::RecordBuilder<AchievementConfig>& record) {
    record.Base<ProgressItemConfig>()
        .Field("steps", &AchievementConfig::steps)
        .Field("allowOvershoot", &AchievementConfig::allowOvershoot);
}

void QuestData::Describe(platform::json::RecordBuilder<QuestData>& record) {
    record.Field("unlockTimestamp", &QuestData::unlockTimestamp)
        .Field("id", &QuestData::id)
        .Field("rewardClaimed", &QuestData::rewardClaimed)
        .Field("progress", &QuestData::progress)
        .Field("completedTimesAmount", &QuestData::completedTimesAmount);
}

void AchievementData::Step::Describe(platform::json::RecordBuilder<Step>& record) {
    record.Field("rewardClaimed", &Step::rewardClaimed).Field("progress", &Step::progress);
}

void AchievementData::Describe(platform::json::RecordBuilder<AchievementData>& record) {
    record.Field("steps", &AchievementData::steps)
        .Field("currentStep", &AchievementData::currentStep)
        .Field("id", &AchievementData::id);
}

// These keys and those of the nested records enter the checksum text, so renaming one changes the
// checksum of unchanged progress.
void ProgressData::Describe(platform::json::RecordBuilder<ProgressData>& record) {
    record.Field("achievements", &ProgressData::achievements).Field("quests", &ProgressData::quests);
}

void ProgressChecksum::Describe(platform::json::RecordBuilder<ProgressChecksum>& record) {
    record.Field("md5", &ProgressChecksum::md5);
}

void ProgressTrackerConfig::Describe(platform::json::RecordBuilder<ProgressTrackerConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("achievements", &ProgressTrackerConfig::achievements)
        .Field("quests", &ProgressTrackerConfig::quests)
        .Field("questNotificationMessageKey", &ProgressTrackerConfig::questNotificationMessageKey)
        .Field("questNotificationDescKey", &ProgressTrackerConfig::questNotificationDescKey)
        .Field("minDelayToShowQuestNotification", &ProgressTrackerConfig::minDelayToShowQuestNotification)
        .Field("configSyncFrequencySeconds", &ProgressTrackerConfig::configSyncFrequencySeconds)
        .Field("checkLiveVersion", &ProgressTrackerConfig::checkLiveVersion);
}

void GetVersionArgs::Describe(platform::json::RecordBuilder<GetVersionArgs>& record) {
    record.Field("bundleId", &GetVersionArgs::bundleId);
}
void GetVersionResponse::Describe(platform::json::RecordBuilder<GetVersionResponse>& record) {
    record.Field("code", &GetVersionResponse::code).Field("version", &GetVersionResponse::version);
}
void GetSummaryResponse::Describe(platform::json::RecordBuilder<GetSummaryResponse>& record) {
    record.Field("totalProgress", &GetSummaryResponse::totalProgress).Field("md5", &GetSummaryResponse::md5);
}
void GetProgressDataResponse::Describe(platform::json::RecordBuilder<GetProgressDataResponse>& record) {
    record.Field("achievements", &GetProgressDataResponse::achievements)
        .Field("quests", &GetProgressDataResponse::quests)
        .Field("totalProgress", &GetProgressDataResponse::totalProgress)
        .Field("md5", &GetProgressDataResponse::md5)
        .Field("bundle", &GetProgressDataResponse::bundle)
        .Field("version", &GetProgressDataResponse::version);
}
void UploadProgressResponse::Describe(platform::json::RecordBuilder<UploadProgressResponse>& record) {
    record.Field("code", &UploadProgressResponse::code);
}
void ClaimQuestRequest::Describe(platform::json::RecordBuilder<ClaimQuestRequest>& record) {
    record.Field("data", &ClaimQuestRequest::data)
        .Field("version", &ClaimQuestRequest::version)
        .Field("bundle", &ClaimQuestRequest::bundle);
}
void ClaimAchievementRequest::Describe(platform::json::RecordBuilder<ClaimAchievementRequest>& record) {
    record.Field("data", &ClaimAchievementRequest::data)
        .Field("version", &ClaimAchievementRequest::version)
        .Field("bundle", &ClaimAchievementRequest::bundle);
}
void ClaimQuestRewardResponse::Describe(platform::json::RecordBuilder<ClaimQuestRewardResponse>& record) {
    record.Field("code", &ClaimQuestRewardResponse::code)
        .Field("quest", &ClaimQuestRewardResponse::quest)
        .Field("wallet", &ClaimQuestRewardResponse::wallet);
}
void ClaimAchievementRewardResponse::Describe(platform::json::RecordBuilder<ClaimAchievementRewardResponse>& record) {
    record.Field("code", &ClaimAchievementRewardResponse::code)
        .Field("achievement", &ClaimAchievementRewardResponse::achievement)
        .Field("wallet", &ClaimAchievementRewardResponse::wallet);
}

// ---- configs and progress ----

QuestData QuestConfig::CreateQuest() const {
    // Only the id comes from the config; the other fields keep their defaults. autoStart and
    // questsToUnlock are not looked at, so whether the quest may start yet is for the caller to
    // decide.
    QuestData data;
    data.id = id;
    return data;
}

AchievementData AchievementConfig::CreateAchievement() const {
    AchievementData data;
    data.id = id;
    // Only the first step is created; CurrentStep adds later ones when they are reached. Progress
    // begins at startAmount, not at zero. A config without steps still gets one entry, yet
    // GetStatus reports such an achievement as Rewarded.
    data.steps.push_back({false, steps.empty() ? 0 : steps.front().startAmount});
    return data;
}

float QuestData::GetProgressNormalized(const QuestConfig& config) const {
    // The casts avoid integer division, so 3 of 4 gives 0.75 and not 0. The ratio is not clamped,
    // unlike the achievement version: 15 of 10 gives 1.5.
    return static_cast<float>(progress) / static_cast<float>(config.targetAmount);
}

// The checks run in order of precedence: claim, then cooldown, then progress. now must use the
// same unit and epoch as unlockTimestamp.
ProgressItemStatus QuestData::GetStatus(const QuestConfig& config, int64_t now) {
    if (rewardClaimed) {
        if (!config.repeatable) return ProgressItemStatus::Rewarded;
        // Asking for the status reopens a claimed repeatable quest: the flag is cleared in the
        // data, so later calls go on to the checks below.
        rewardClaimed = false;
        return ProgressItemStatus::Active;
    }
    // Zero means no lock. The bound is inclusive: with unlockTimestamp 1000 the quest is still on
    // cooldown at 1000 and free at 1001. A full progress does not lift the cooldown.
    if (unlockTimestamp != 0 && now <= unlockTimestamp) return ProgressItemStatus::OnCooldown;
    return progress >= config.targetAmount ? ProgressItemStatus::Completed : ProgressItemStatus::Active;
}

// The result points into steps, so it must not be kept across a call that may add entries. Null
// means that the config has no step at currentStep.
AchievementData::Step* AchievementData::CurrentStep(const AchievementConfig& config) {
    if (currentStep < 0 || currentStep >= static_cast<int32_t>(config.steps.size())) return nullptr;
    // Fills every gap, not just the last entry: with one stored step and currentStep 2 it adds
    // steps 1 and 2, each at its own startAmount. The check above keeps the config index in range.
    while (static_cast<int32_t>(steps.size()) <= currentStep)
        steps.push_back({false, config.steps[steps.size()].startAmount});
    return &steps[static_cast<size_t>(currentStep)];
}

std::pair<int32_t, int32_t> AchievementData::GetProgress(const AchievementConfig& config) const {
    // This method is const and cannot add a missing step as CurrentStep does, so the index is
    // checked against both lists.
    if (currentStep >= 0 && currentStep < static_cast<int32_t>(steps.size()) &&
        currentStep < static_cast<int32_t>(config.steps.size()))
        return {steps[static_cast<size_t>(currentStep)].progress,
                config.steps[static_cast<size_t>(currentStep)].targetAmount};
    // Past the end the last target is given twice, which reads as full: targets 10, 50, 100 with
    // currentStep 3 give {100, 100}. An empty config gives {0, 0}.
    const int32_t last = config.steps.empty() ? 0 : config.steps.back().targetAmount;
    return {last, last};
}

float AchievementData::GetProgressNormalized(const AchievementConfig& config) const {
    if (currentStep < 0 || currentStep >= static_cast<int32_t>(steps.size()) ||
        currentStep >= static_cast<int32_t>(config.steps.size()))
        return 1.0f;
    const auto& step = config.steps[static_cast<size_t>(currentStep)];
    // Avoids the division by zero below for a step whose start and target are equal.
    if (step.startAmount == step.targetAmount) return 0.0f;
    // Progress is measured within the step: start 10, target 30 and progress 15 give 5 / 20 =
    // 0.25. Progress 40 would give 1.5, which the clamp brings down to 1.
    const float t = static_cast<float>(steps[static_cast<size_t>(currentStep)].progress - step.startAmount) /
                    static_cast<float>(step.targetAmount - step.startAmount);
    return std::clamp(t, 0.0f, 1.0f);
}

ProgressItemStatus AchievementData::GetStatus(const AchievementConfig& config) {
    // An index equal to the number of steps means that the last one is behind the player; with two
    // steps that is currentStep 2.
    if (currentStep >= static_cast<int32_t>(config.steps.size())) return ProgressItemStatus::Rewarded;
    Step* step = CurrentStep(config);
    if (!step) return ProgressItemStatus::Rewarded;  // a negative step from outside: nothing to claim
    if (step->rewardClaimed) return ProgressItemStatus::Rewarded;
    // Reaching the target exactly already counts as completed. CurrentStep has confirmed the
    // config index by now.
    return step->progress >= config.steps[static_cast<size_t>(currentStep)].targetAmount ? ProgressItemStatus::Completed
                                                                                         : ProgressItemStatus::Active;
}

// Gives the reward of the current step whether or not it has been reached or claimed, so GetStatus
// has to be asked separately. Zero means there is no current step.
int32_t AchievementData::GetReward(const AchievementConfig& config) const {
    if (currentStep < 0 || currentStep >= static_cast<int32_t>(steps.size()) ||
        currentStep >= static_cast<int32_t>(config.steps.size()))
        return 0;
    return config.steps[static_cast<size_t>(currentStep)].reward;
}

// ---- checksum ----

std::string ProgressData::ChecksumText() const {
    // The hash covers this exact text, so a changed dump option alters the checksum even when the
    // data is the same.
    return platform::json::JsonText::Dump(platform::json::ToPlainJson(*this), false);
}

std::string ProgressData::CalculateChecksum() const { return Md5Base64(ChecksumText()); }

std::string Base64(const unsigned char* bytes, size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three bytes, each giving four characters: 16 bytes need 18 / 3
    // * 4 = 24.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t a = bytes[i];
        const uint32_t b = i + 1 < size ? bytes[i + 1] : 0;
        const uint32_t c = i + 2 < size ? bytes[i + 2] : 0;
        // Packs three bytes into 24 bits, which are then cut into four 6-bit indexes into the
        // alphabet. Bytes past the end count as zero.
        const uint32_t n = (a << 16) | (b << 8) | c;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // Padding replaces characters that would hold no input bits: the single byte 77 gives
        // indexes 19 and 16, then two signs, so TQ==.
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::string Md5Base64(std::string_view text) {
    // The raw 16 digest bytes are encoded, not their hex text, so the result has 24 characters and
    // ends in two padding signs.
    const platform::codec::Bytes digest = platform::codec::Md5(platform::codec::AsBytes(text));
    return Base64(digest.data(), digest.size());
}

}  // namespace qorvane::progresstracker
