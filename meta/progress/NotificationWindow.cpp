/*
 * Turns tracker updates into toasts and a click on a toast into the progress window. Load waits
 * for the modules and subscribes the static handlers, which ask the tracker for status and config,
 * build Args and pass them to the windows manager through ShowToast. The shown window counts down
 * in Update, and OnHidden decides whether a click leads on. The static fields are shared by all of
 * this and are filled by callbacks that may run late, so those callbacks first check that their
 * registration still stands.
 */
#include "meta/progress/NotificationWindow.h"

#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

#include "assets/localization/ILocalizationManager.h"
#include "kernel/app/App.h"
#include "kernel/app/IApp.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/webservice/IOmbrixClient.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::progresstracker {

std::weak_ptr<IProgressTracker> NotificationWindow::progressTracker;
std::weak_ptr<ombrix::IOmbrixClient> NotificationWindow::client;
vantor::core::IApp* NotificationWindow::app = nullptr;

namespace {

// Needed by Unload to remove exactly these two subscriptions; they have a meaning only together
// with the tracker that issued them.
uint64_t questToken = 0, achievementToken = 0;
// Tells a registration apart from the ones before it (an App unloaded and made again).
std::shared_ptr<bool> registration;

// Without a localization manager the raw key is shown and the arguments are dropped.
std::string Localized(std::string_view key, const vantor::core::FormatArguments& args) {
    auto localization = vantor::core::AppLookups::Localization();
    return localization ? localization->GetText(key, args) : std::string(key);
}

}  // namespace

void NotificationWindow::Describe(platform::json::RecordBuilder<NotificationWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("itemNameText", &NotificationWindow::itemNameText)
        .Field("rewardText", &NotificationWindow::rewardText)
        .Field("viewButton", &NotificationWindow::viewButton)
        .Field("stayDuration", &NotificationWindow::stayDuration)
        .Field("questTitle", &NotificationWindow::questTitle)
        .Field("achievementTitle", &NotificationWindow::achievementTitle);
}

void NotificationWindow::Load(vantor::core::IApp* owner) {
    // Must come first: it removes the earlier subscriptions, which would otherwise bring a second
    // toast per update, and it also clears app, which is set next.
    Unload();
    app = owner;
    registration = std::make_shared<bool>(true);
    // The callbacks hold the token weakly, so resetting registration turns waits still pending
    // into no-ops. A strong copy would keep it alive and let an old callback store modules after
    // Unload.
    std::weak_ptr<bool> weak = registration;
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [weak] {
        vantor::core::IApp* current = Owner();
        if (weak.expired() || !current) return;
        current->WaitForModule<ombrix::IOmbrixClient>([weak](const std::shared_ptr<vantor::core::IModule>& module) {
            if (!weak.expired()) client = std::dynamic_pointer_cast<ombrix::IOmbrixClient>(module);
        });
        current->WaitForModule<IProgressTracker>([weak](const std::shared_ptr<vantor::core::IModule>& module) {
            // A tracker already stored also ends the callback, so a repeated call cannot subscribe
            // twice and overwrite the first tokens.
            if (weak.expired() || ProgressTracker()) return;
            auto tracker = std::dynamic_pointer_cast<IProgressTracker>(module);
            if (!tracker) return;
            progressTracker = tracker;
            questToken = tracker->OnQuestUpdated().Subscribe(&NotificationWindow::OnQuestUpdated);
            achievementToken = tracker->OnAchievementUpdated().Subscribe(&NotificationWindow::OnAchievementUpdated);
        });
    });
}

vantor::core::IApp* NotificationWindow::Owner() { return app ? app : vantor::core::App::Core(); }

void NotificationWindow::Unload() {
    // Has to run before the reset below, because the tracker is reached through that weak pointer.
    if (auto tracker = ProgressTracker()) {
        tracker->OnQuestUpdated().Unsubscribe(questToken);
        tracker->OnAchievementUpdated().Unsubscribe(achievementToken);
    }
    progressTracker.reset();
    client.reset();
    registration.reset();
    app = nullptr;
}

void NotificationWindow::OnQuestUpdated(const QuestData& quest) {
    auto tracker = ProgressTracker();
    if (!tracker || tracker->GetQuestStatus(quest.id) != ProgressItemStatus::Completed) return;
    const QuestConfig* config = tracker->GetQuestConfig(quest.id);
    if (!config) return;
    ShowToast(Args{true, config->reward, Localized(config->titleKey, {config->targetAmount})});
}

void NotificationWindow::OnAchievementUpdated(const AchievementData& achievement) {
    auto tracker = ProgressTracker();
    if (!tracker || tracker->GetAchievementStatus(achievement.id) != ProgressItemStatus::Completed) return;
    const AchievementConfig* config = tracker->GetAchievementConfig(achievement.id);
    // Guards the indexing below: with three steps, 0 to 2 pass, while 3 stops here without a
    // toast.
    if (!config || achievement.currentStep < 0 || achievement.currentStep >= static_cast<int>(config->steps.size()))
        return;
    const auto& step = config->steps[static_cast<size_t>(achievement.currentStep)];
    ShowToast(Args{false, step.reward, Localized(config->titleKey, {step.targetAmount})});
}

void NotificationWindow::ShowToast(Args args) {
    vantor::core::IApp* owner = Owner();
    auto* windows = owner ? owner->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (!windows) return;
    // No caller waits for the promise, so a failure to show ends in the log.
    windows->Show<NotificationWindow, Args>(std::move(args))->Catch([](const std::exception_ptr& error) {
        platform::Log::Exception(error);
    });
}

void NotificationWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    viewButton.AddListener([this] {
        // Set before Hide, because OnHidden reads the flag to tell a click from a timeout.
        clickedView = true;
        Hide();
    });
}

platform::FramePhase NotificationWindow::FramePhasesUsed() const { return platform::FramePhase::Update; }

void NotificationWindow::OnStartShowing(const Args& args) {
    if (questTitle) questTitle->SetActive(args.isQuest);
    if (achievementTitle) achievementTitle->SetActive(!args.isQuest);
    itemNameText.SetText(args.name);
    rewardText.SetText(std::to_string(args.reward));
    // OnHidden can return early with the flag still set, so a click from an earlier showing is
    // dropped here.
    clickedView = false;
    stayLeft_ = stayDuration;
}

void NotificationWindow::Update() {
    // A negative value means no countdown is running. With stayDuration 0.5 and frames of 0.2
    // seconds the rest goes 0.3, 0.1, -0.1, so the third frame hides the toast. Unscaled time
    // keeps it moving while game time is paused.
    if (stayLeft_ < 0) return;
    stayLeft_ -= platform::Time::unscaledDeltaTime();
    if (stayLeft_ > 0) return;
    stayLeft_ = -1;
    if (IsShown()) Hide();
}

void NotificationWindow::OnHidden() {
    // A click can hide the toast before its time is up, so the countdown is stopped here too.
    stayLeft_ = -1;
    auto gate = Client();
    if (!clickedView || !gate || !gate->IsPartnerAppInstalled()) return;
    vantor::core::IApp* owner = Owner();
    auto* windows = owner ? owner->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (auto tracker = ProgressTracker(); windows && tracker) ProgressTrackerWindow::ShowWith(*windows, tracker);
    clickedView = false;
}

}  // namespace qorvane::progresstracker
