#pragma once
// The rows of the progress window and what sits in them:
// - QuestView / AchievementView: title (formatted with the target), description, reward, progress
//   text and bar, the icon, the claim button, and groups of objects shown only in one status. A
//   quest on cooldown counts down once a clock second and switches to its normal look when the
//   cooldown ends; an achievement with more than one step shows its segmented bar.
// - CompleteQuestForAdButton: inside a quest row, completes one step of an Active quest for a
//   rewarded ad; a click while an ad runs is ignored.
// - ProgressNotificator: a badge visible while anything is claimable.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/progress/IProgressTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"

namespace platform::ui {
class Image;
}
namespace vantor::core {
class AsyncButton;
}
namespace qorvane::utils::ui {
class DiscreteProgressBar;
}

namespace qorvane::progresstracker {

// Objects shown only while the row is in `status`.
struct StatusElement {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.StatusElement";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<StatusElement>& record);

    ProgressItemStatus status = ProgressItemStatus::Active;
    std::vector<platform::Ref<platform::GameObject>> elements;
};

// The row fields and set-up shared by quests and achievements (a class template over the item's
// config and data; the status reads are not const, see QuestData::GetStatus).
template <typename TConfig, typename TData>
class BaseProgressView : public vantor::utils::ui::ElementFor<ProgressEntry<TConfig, TData>> {
public:
    using Entry = ProgressEntry<TConfig, TData>;

    void OnSetUp(const Entry& value) override { SetUpRow(value); }
    void OnClicked() override {}

    vantor::core::GenericText title, description, reward, progressText;
    vantor::core::GenericImage icon;
    platform::Ref<platform::ui::Image> progressBar;
    platform::Ref<vantor::core::AsyncButton> claimButton;
    std::vector<StatusElement> elements;

    ProgressItemStatus Status() const { return status_; }

protected:
    // The common set-up; returns the status.
    ProgressItemStatus SetUpRow(const Entry& value);
    virtual ProgressItemStatus ReadStatus(const Entry& value) = 0;

    ProgressItemStatus status_ = ProgressItemStatus::Active;
};

class QuestView : public BaseProgressView<QuestConfig, QuestData> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.QuestView";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<QuestView>& record);

    void OnSetUp(const Entry& value) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(int64_t now);
    const Entry& Current() const { return Value; }
    bool ListeningToTicks() const { return tickToken_ != 0; }

    platform::Event<const QuestData&> OnQuestSetup;
    vantor::core::GenericText cooldownText;

protected:
    ProgressItemStatus ReadStatus(const Entry& value) override;

private:
    void Listen();
    void StopListening();
    void UpdateCooldown(int64_t now);
    uint64_t tickToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AchievementView : public BaseProgressView<AchievementConfig, AchievementData> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.AchievementView";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<AchievementView>& record);

    void OnSetUp(const Entry& value) override;

    platform::Ref<utils::ui::DiscreteProgressBar> discreteProgressBar;

protected:
    ProgressItemStatus ReadStatus(const Entry& value) override;
};

class CompleteQuestForAdButton : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.CompleteQuestForAdButton";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static constexpr std::string_view kPlacement = "quests_window";
    static void Describe(platform::json::RecordBuilder<CompleteQuestForAdButton>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void Start() override;
    void OnDestroy() override;
    void OnClick();
    bool IsWatchingAd() const { return isWatchingAd_; }

    vantor::core::GenericButton watchAdButton;
    QuestView* questView = nullptr;

private:
    void Apply(const QuestData& quest);
    bool isWatchingAd_ = false;
    uint64_t setupToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ProgressNotificator : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressNotificator";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<ProgressNotificator>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void Awake() override;
    void OnDestroy() override;
    // Takes the tracker and starts showing the badge while a reward is claimable.
    void Attach(std::shared_ptr<IProgressTracker> tracker);
    void Evaluate();

    std::shared_ptr<IProgressTracker> progressTracker;

private:
    uint64_t achievementToken_ = 0, questToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::progresstracker
