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

std::shared_ptr<IProgressTracker> NotificationWindow::progressTracker;
std::shared_ptr<ombrix::IOmbrixClient> NotificationWindow::client;
vantor::core::IApp* NotificationWindow::app = nullptr;

namespace {

uint64_t questToken = 0, achievementToken = 0;
// Tells a registration apart from the ones before it (an App unloaded and made again).
std::shared_ptr<bool> registration;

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
    Unload();
    app = owner;
    registration = std::make_shared<bool>(true);
    std::weak_ptr<bool> weak = registration;
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [weak] {
        if (weak.expired()) return;
        if (!app) app = vantor::core::App::Core();
        if (!app) return;
        app->WaitForModule<ombrix::IOmbrixClient>([weak](const std::shared_ptr<vantor::core::IModule>& module) {
            if (!weak.expired()) client = std::dynamic_pointer_cast<ombrix::IOmbrixClient>(module);
        });
        app->WaitForModule<IProgressTracker>([weak](const std::shared_ptr<vantor::core::IModule>& module) {
            if (weak.expired() || progressTracker) return;
            progressTracker = std::dynamic_pointer_cast<IProgressTracker>(module);
            if (!progressTracker) return;
            questToken = progressTracker->OnQuestUpdated().Subscribe(&NotificationWindow::OnQuestUpdated);
            achievementToken =
                progressTracker->OnAchievementUpdated().Subscribe(&NotificationWindow::OnAchievementUpdated);
        });
    });
}

void NotificationWindow::Unload() {
    if (progressTracker) {
        progressTracker->OnQuestUpdated().Unsubscribe(questToken);
        progressTracker->OnAchievementUpdated().Unsubscribe(achievementToken);
    }
    progressTracker.reset();
    client.reset();
    registration.reset();
    app = nullptr;
}

void NotificationWindow::OnQuestUpdated(const QuestData& quest) {
    if (!progressTracker || progressTracker->GetQuestStatus(quest.id) != ProgressItemStatus::Completed) return;
    const QuestConfig* config = progressTracker->GetQuestConfig(quest.id);
    if (!config) return;
    ShowToast(Args{true, config->reward, Localized(config->titleKey, {config->targetAmount})});
}

void NotificationWindow::OnAchievementUpdated(const AchievementData& achievement) {
    if (!progressTracker || progressTracker->GetAchievementStatus(achievement.id) != ProgressItemStatus::Completed)
        return;
    const AchievementConfig* config = progressTracker->GetAchievementConfig(achievement.id);
    if (!config || achievement.currentStep < 0 || achievement.currentStep >= static_cast<int>(config->steps.size()))
        return;
    const auto& step = config->steps[static_cast<size_t>(achievement.currentStep)];
    ShowToast(Args{false, step.reward, Localized(config->titleKey, {step.targetAmount})});
}

void NotificationWindow::ShowToast(Args args) {
    auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (!windows) return;
    windows->Show<NotificationWindow, Args>(std::move(args))->Catch([](const std::exception_ptr& error) {
        platform::Log::Exception(error);
    });
}

void NotificationWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    viewButton.AddListener([this] {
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
    clickedView = false;
    stayLeft_ = stayDuration;
}

void NotificationWindow::Update() {
    if (stayLeft_ < 0) return;
    stayLeft_ -= platform::Time::unscaledDeltaTime();
    if (stayLeft_ > 0) return;
    stayLeft_ = -1;
    if (IsShown()) Hide();
}

void NotificationWindow::OnHidden() {
    stayLeft_ = -1;
    if (!clickedView || !client || !client->IsPartnerAppInstalled()) return;
    auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (windows && progressTracker) ProgressTrackerWindow::ShowWith(*windows, progressTracker);
    clickedView = false;
}

}  // namespace qorvane::progresstracker
