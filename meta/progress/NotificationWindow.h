#pragma once
// The completion toast: shown for a moment when a quest or an achievement becomes claimable; a click
// on it opens the progress window when the web-service gate admits the player.
//
// The game registers it at boot (RegisterProgressNotifications): once the App's modules are
// initialised it waits for the web-service client and the tracker and listens to the tracker's
// updates. Every update of an item that reads Completed shows the toast again.
#include <memory>
#include <string>
#include <string_view>

#include "meta/progress/IProgressTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::core {
class IApp;
class IWindowsManager;
}  // namespace vantor::core
namespace qorvane::ombrix {
class IOmbrixClient;
}

namespace qorvane::progresstracker {

struct NotificationArgs {
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.NotificationWindow+Args";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    bool isQuest = false;
    int32_t reward = 0;
    std::string name;
};

class NotificationWindow : public vantor::core::WindowWithArgs<NotificationArgs> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.NotificationWindow";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = NotificationWindow;
    using Args = NotificationArgs;
    static void Describe(platform::json::RecordBuilder<NotificationWindow>& record);

    // The start-up registration: from ModulesInitialized on, waits in `app` (the running App when
    // null) for the client and the tracker (kept in the shared fields) and listens to the tracker's
    // updates. A later call replaces the earlier registration.
    static void Load(vantor::core::IApp* app);
    // Drops the shared modules and the tracker subscriptions (the App's unload, tests).
    static void Unload();
    static void OnQuestUpdated(const QuestData& quest);
    static void OnAchievementUpdated(const AchievementData& achievement);

    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing(const Args& args) override;
    void OnHidden() override;
    void Update() override;
    platform::FramePhase FramePhasesUsed() const override;

    vantor::core::GenericText itemNameText, rewardText;
    vantor::core::GenericButton viewButton;
    float stayDuration = 0.5f;
    platform::Ref<platform::GameObject> questTitle, achievementTitle;
    bool clickedView = false;

    // Shared by every instance; held weakly, so the App's modules go with the App.
    static std::shared_ptr<IProgressTracker> ProgressTracker() { return progressTracker.lock(); }
    static std::shared_ptr<ombrix::IOmbrixClient> Client() { return client.lock(); }

private:
    static void ShowToast(Args args);
    static vantor::core::IApp* Owner();
    static std::weak_ptr<IProgressTracker> progressTracker;
    static std::weak_ptr<ombrix::IOmbrixClient> client;
    // The App given at registration; none: the running App.
    static vantor::core::IApp* app;
    double stayLeft_ = -1;
};

}  // namespace qorvane::progresstracker
