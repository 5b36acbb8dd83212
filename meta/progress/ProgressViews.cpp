/*
 * Fills the rows of the progress window and keeps them current. A row gets an entry of config,
 * data and claim action; SetUpRow draws what quests and achievements share, and each row class
 * adds its own part. Quest rows also follow the clock during a cooldown and raise OnQuestSetup,
 * which the ad button inside the row uses to show or hide itself. The badge works apart from the
 * rows and listens to the tracker directly. Callbacks hold a weak pointer to alive_, so one that
 * arrives after its object is gone does nothing.
 */
#include "meta/progress/ProgressViews.h"

#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

#include "assets/helpers/ExtensionMethods.h"
#include "assets/localization/ILocalizationManager.h"
#include "economy/core/EconomyLookups.h"
#include "kernel/app/IApp.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Image.h"
#include "services/ads/IAdsWrapper.h"
#include "ui/pools/AppLookups.h"
#include "ui/toolkit/DiscreteProgressBar.h"
#include "ui/widgets/AsyncButton.h"

namespace qorvane::progresstracker {

namespace {

// Without a localization module the key itself is shown and the arguments are dropped.
std::string Localized(std::string_view key, const vantor::core::FormatArguments& args = {}) {
    auto localization = vantor::core::AppLookups::Localization();
    return localization ? localization->GetText(key, args) : std::string(key);
}

// A row member of the shared base as a member of the row class (for its field table).
template <typename V, typename M, typename B>
constexpr M V::*As(M B::*member) {
    // A pointer such as &QuestView::title has the base class in its type, because the member is
    // declared there. The cast turns it into a pointer to a member of the row class and changes
    // nothing else.
    return static_cast<M V::*>(member);
}

}  // namespace

void StatusElement::Describe(platform::json::RecordBuilder<StatusElement>& record) {
    record.Field("status", &StatusElement::status).Field("elements", &StatusElement::elements);
}

template <typename TConfig, typename TData>
ProgressItemStatus BaseProgressView<TConfig, TData>::SetUpRow(const Entry& value) {
    // The claim button is set up before the entry is checked, so it gets its action even when
    // config or data is missing. Such an entry leaves the rest of the row and the last status as
    // they were.
    if (claimButton) claimButton->Init(value.claim);
    if (!value.config || !value.data) return status_;
    const TConfig& config = *value.config;
    TData& data = *value.data;
    const auto [progress, target] = data.GetProgress(config);
    title.SetText(Localized(config.titleKey, {target}));
    description.SetText(Localized(config.descriptionKey));
    status_ = ReadStatus(value);
    // Hiding everything first and showing the matching groups in a second pass lets one object
    // belong to several groups. In a single pass, a later group with another status would hide it
    // again.
    for (auto& group : elements)
        for (auto& object : group.elements)
            if (object) object->SetActive(false);
    for (auto& group : elements)
        if (group.status == status_)
            for (auto& object : group.elements)
                if (object) object->SetActive(true);
    reward.SetText(std::to_string(data.GetReward(config)));
    // A config without an icon leaves the sprite that the image already has, which matters when a
    // row is set up again with another entry.
    if (config.icon && icon.HasValue())
        if (auto* image = icon.Value()) image->SetSprite(config.icon);
    if (progressBar) progressBar->SetFillAmount(data.GetProgressNormalized(config));
    progressText.SetText(std::to_string(progress) + "/" + std::to_string(target));
    return status_;
}

// SetUpRow is defined in this source file, so both versions of the template are instantiated here
// for code elsewhere to link against.
template class BaseProgressView<QuestConfig, QuestData>;
template class BaseProgressView<AchievementConfig, AchievementData>;

// ---- quest row ----

void QuestView::Describe(platform::json::RecordBuilder<QuestView>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("title", As<QuestView>(&QuestView::title))
        .Field("description", As<QuestView>(&QuestView::description))
        .Field("reward", As<QuestView>(&QuestView::reward))
        .Field("progressText", As<QuestView>(&QuestView::progressText))
        .Field("icon", As<QuestView>(&QuestView::icon))
        .Field("progressBar", As<QuestView>(&QuestView::progressBar))
        .Field("claimButton", As<QuestView>(&QuestView::claimButton))
        .Field("elements", As<QuestView>(&QuestView::elements))
        .Field("cooldownText", &QuestView::cooldownText);
}

// Config and data must both be set; SetUpRow checks them before it calls this. The result depends
// on the time, so the same quest can give another status a tick later.
ProgressItemStatus QuestView::ReadStatus(const Entry& value) {
    return value.data->GetStatus(*value.config, core::EconomyLookups::Now());
}

void QuestView::OnSetUp(const Entry& value) {
    const ProgressItemStatus status = SetUpRow(value);
    // The countdown text is written at once, so the row does not have to wait for the next clock
    // tick. UpdateCooldown reads the stored Value, not the argument.
    if (status == ProgressItemStatus::OnCooldown) UpdateCooldown(core::EconomyLookups::Now());
    // Raised after the row is drawn, so listeners find its status up to date. An entry without
    // data raises nothing.
    if (value.data) OnQuestSetup.Raise(*value.data);
}

void QuestView::UpdateCooldown(int64_t now) {
    if (!Value.data) return;
    // With an unlock time of 100 and now at 40, the text shows 60 seconds. At exactly 100 it still
    // shows zero, and from 101 on it is blank.
    const int64_t left = Value.data->unlockTimestamp - now;
    cooldownText.SetText(left < 0 ? std::string() : vantor::core::ExtensionMethods::ToTimerString(left));
}

void QuestView::OnTick(int64_t now) {
    if (!Value.config || !Value.data) return;
    if (Value.data->GetStatus(*Value.config, now) == ProgressItemStatus::OnCooldown) {
        UpdateCooldown(now);
        return;
    }
    // The first tick that finds the quest off cooldown ends the subscription and redraws the row
    // once. This also happens to a quest that was never on cooldown, so its row costs one tick
    // after being enabled. Listening starts again with the next OnEnable.
    StopListening();
    SetUpRow(Value);
}

void QuestView::Listen() {
    // A token of 0 means not listening. The test keeps a repeated OnEnable from adding a second
    // subscription whose token would overwrite the first.
    if (tickToken_) return;
    std::weak_ptr<bool> weak = alive_;
    tickToken_ = core::EconomyLookups::AddOnClockTick([this, weak](int64_t now) {
        if (!weak.expired()) OnTick(now);
    });
}

void QuestView::StopListening() {
    // May be called when nothing is subscribed, as happens when the row is disabled after a tick
    // has already ended the listening.
    if (tickToken_) core::EconomyLookups::RemoveOnClockTick(tickToken_);
    tickToken_ = 0;
}

void QuestView::OnEnable() { Listen(); }
void QuestView::OnDisable() { StopListening(); }

// ---- achievement row ----

void AchievementView::Describe(platform::json::RecordBuilder<AchievementView>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("title", As<AchievementView>(&AchievementView::title))
        .Field("description", As<AchievementView>(&AchievementView::description))
        .Field("reward", As<AchievementView>(&AchievementView::reward))
        .Field("progressText", As<AchievementView>(&AchievementView::progressText))
        .Field("icon", As<AchievementView>(&AchievementView::icon))
        .Field("progressBar", As<AchievementView>(&AchievementView::progressBar))
        .Field("claimButton", As<AchievementView>(&AchievementView::claimButton))
        .Field("elements", As<AchievementView>(&AchievementView::elements))
        .Field("discreteProgressBar", &AchievementView::discreteProgressBar);
}

ProgressItemStatus AchievementView::ReadStatus(const Entry& value) { return value.data->GetStatus(*value.config); }

void AchievementView::OnSetUp(const Entry& value) {
    const ProgressItemStatus status = SetUpRow(value);
    if (!discreteProgressBar || !value.config || !value.data) return;
    const int steps = static_cast<int>(value.config->steps.size());
    // A single step needs no segments, so the bar is hidden, though it is still set up below.
    discreteProgressBar->gameObject()->SetActive(steps > 1);
    // A fully rewarded achievement fills every segment whatever currentStep holds: with 3 steps it
    // shows 3 of 3, while one that stands at step 1 shows 1 of 3.
    if (status == ProgressItemStatus::Rewarded)
        discreteProgressBar->SetUp(steps, steps);
    else
        discreteProgressBar->SetUp(value.data->currentStep, steps);
}

// ---- the ad button of a quest row ----

void CompleteQuestForAdButton::Describe(platform::json::RecordBuilder<CompleteQuestForAdButton>& record) {
    record.Base<platform::Component>().Field("watchAdButton", &CompleteQuestForAdButton::watchAdButton);
}

void CompleteQuestForAdButton::Start() {
    // Climbs from the direct parent until an object with a QuestView is found. A questView
    // assigned beforehand skips the search.
    for (platform::Transform* t = transform().parent(); t && !questView; t = t->parent())
        questView = t->gameObject()->GetComponent<QuestView>();
    if (!questView) {
        platform::Log::Error("Place this button inside quest view!");
        return;
    }
    std::weak_ptr<bool> weak = alive_;
    setupToken_ = questView->OnQuestSetup.Subscribe([this, weak](const QuestData& quest) {
        if (!weak.expired()) Apply(quest);
    });
    // The row may have been set up before this Start ran, and that event would have been missed,
    // so the current data is applied once by hand.
    if (questView->Current().data) Apply(*questView->Current().data);
    watchAdButton.AddListener([this, weak] {
        if (!weak.expired()) OnClick();
    });
}

void CompleteQuestForAdButton::Apply(const QuestData& quest) {
    auto tracker = core::EconomyLookups::Module<IProgressTracker>();
    // The tracker is asked for the status by id. Without a tracker the button is hidden.
    watchAdButton.SetActive(tracker && tracker->GetQuestStatus(quest.id) == ProgressItemStatus::Active);
}

void CompleteQuestForAdButton::OnClick() {
    if (isWatchingAd_ || !questView) return;
    auto ads = core::EconomyLookups::Module<core::IAdsWrapper>();
    if (!ads) return;
    // Set before the ad is requested, so further clicks are dropped, and so that a callback
    // arriving immediately would not have its reset overwritten. It is cleared whether or not the
    // ad earned a reward.
    isWatchingAd_ = true;
    std::weak_ptr<bool> weak = alive_;
    ads->ShowRewardedAd(std::string(kPlacement), true)->Always([this, weak](bool rewarded) {
        if (weak.expired()) return;
        isWatchingAd_ = false;
        auto tracker = core::EconomyLookups::Module<IProgressTracker>();
        // The row is read after the ad ends, so the step goes to the quest the row shows at that
        // moment.
        const QuestView::Entry row = questView->Current();
        if (!rewarded || !tracker || !row.config) return;
        const std::string id = row.config->id;
        tracker->IncrementQuest(id, 1)->Done([this, weak, tracker, row, id] {
            if (weak.expired()) return;
            QuestView::Entry again = row;
            // The data is fetched again after the increment, while config and claim action are
            // kept from the earlier entry. If the quest is no longer found, the row stays as it
            // is.
            again.data = tracker->FindQuestData(id);
            if (again.data) questView->SetUp(again);
        });
    });
}

void CompleteQuestForAdButton::OnDestroy() {
    *alive_ = false;
    if (questView && setupToken_) questView->OnQuestSetup.Unsubscribe(setupToken_);
}

// ---- badge ----

void ProgressNotificator::Describe(platform::json::RecordBuilder<ProgressNotificator>& record) {
    record.Base<platform::Component>();
}

void ProgressNotificator::Awake() {
    // The badge starts hidden, because the tracker can only be looked up once the modules are
    // initialized.
    gameObject()->SetActive(false);
    std::weak_ptr<bool> weak = alive_;
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [this, weak] {
        if (weak.expired()) return;
        Attach(core::EconomyLookups::Module<IProgressTracker>());
    });
}

void ProgressNotificator::Attach(std::shared_ptr<IProgressTracker> tracker) {
    // Only the first tracker is taken. A later call would otherwise subscribe again and lose the
    // tokens needed to unsubscribe.
    if (!tracker || progressTracker) return;
    progressTracker = std::move(tracker);
    std::weak_ptr<bool> weak = alive_;
    achievementToken_ = progressTracker->OnAchievementUpdated().Subscribe([this, weak](const AchievementData&) {
        if (!weak.expired()) Evaluate();
    });
    questToken_ = progressTracker->OnQuestUpdated().Subscribe([this, weak](const QuestData&) {
        if (!weak.expired()) Evaluate();
    });
    // The events only report later changes, so rewards that are already claimable need this first
    // check.
    Evaluate();
}

void ProgressNotificator::Evaluate() {
    bool isQuest = false;
    // Only the returned answer matters here; whether the reward belongs to a quest is ignored.
    // Without a tracker the badge is hidden.
    gameObject()->SetActive(progressTracker && progressTracker->IsAnyRewardAvailable(isQuest));
}

void ProgressNotificator::OnDestroy() {
    *alive_ = false;
    // No tracker means Attach never subscribed, so there is nothing to undo.
    if (!progressTracker) return;
    progressTracker->OnAchievementUpdated().Unsubscribe(achievementToken_);
    progressTracker->OnQuestUpdated().Unsubscribe(questToken_);
}

}  // namespace qorvane::progresstracker
