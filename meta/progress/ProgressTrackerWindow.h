#pragma once
// The progress window: tab pages of achievements, quests and the custom offer wall, shown by type
// ("Windows/ProgressTrackerWindow") with the tracker as argument.
//
// The first show subscribes to the tracker (claim errors show "generic_error", updates refresh the
// lists, also while hidden). Each show refreshes the credits when more than 5 s of real time passed
// since the last refresh, opens the quests or achievements page when one holds a claimable reward
// (else the page open last time) and refreshes that page's list. Every resume of the app while the
// window is shown does the same again. The outside offer-wall button shows on pages that ask for it
// while an offer-wall module is ready; the custom offer-wall page only with a module behind it.
#include <functional>
#include <memory>
#include <string_view>

#include "meta/progress/IProgressTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/WindowWithArgs.h"

namespace platform::ui {
class CanvasGroup;
}
namespace vantor::core {
class IApp;
class IWindowsManager;
}  // namespace vantor::core
namespace vantor::utils::ui {
class ElementSet;
}
namespace qorvane::shareddata::offerwall {
class ICustomOfferWall;
}

namespace qorvane::progresstracker {

using ProgressTrackerPtr = std::shared_ptr<IProgressTracker>;

// One tab page: its open button, its list and its canvas group.
class TabPanel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.TabPanel";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static void Describe(platform::json::RecordBuilder<TabPanel>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void Init(std::function<void(TabPanel*)> onClick, bool enable, platform::Color selected,
              platform::Color unselected);
    void Show();
    void Hide();
    vantor::utils::ui::ElementSet* ElementSet() const { return elementSet_.Get(); }

    bool showExternalOfferWallButton = true;
    vantor::core::GenericButton openButton;
    platform::Color selectedColor = platform::Color::white();
    platform::Color unselectedColor{0.5f, 0.5f, 0.5f, 1.0f};

private:
    void Tint(platform::Color color);
    platform::Ref<platform::ui::CanvasGroup> canvasGroup_;
    platform::Ref<vantor::utils::ui::ElementSet> elementSet_;
    std::function<void(TabPanel*)> onClick_;
    bool listening_ = false;
};

class ProgressTrackerWindow : public vantor::core::WindowWithArgs<ProgressTrackerPtr> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ProgressTracker.ProgressTrackerWindow";
    static constexpr std::string_view kModuleName = "Qorvane.ProgressTracker";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    static constexpr double kCreditRefreshSeconds = 5.0;
    using Self = ProgressTrackerWindow;
    static void Describe(platform::json::RecordBuilder<ProgressTrackerWindow>& record);

    // Shows the window by type with the tracker; failures go to the log.
    static void ShowWith(vantor::core::IWindowsManager& windows, ProgressTrackerPtr tracker);

    ~ProgressTrackerWindow() override;
    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing(const ProgressTrackerPtr& tracker) override;
    void Update() override;
    platform::FramePhase FramePhasesUsed() const override;
    void OpenTab(TabPanel* panel);

    // The App whose modules the window uses (the running App unless set) and its real-time clock.
    vantor::core::IApp* app = nullptr;
    std::function<double()> realtime;

    platform::Ref<TabPanel> achievementsPanel, questsPanel, offerWallPanel;
    platform::Ref<platform::GameObject> externalOfferWallButton;
    platform::Ref<platform::ui::CanvasGroup> loadingIcon;
    platform::Color selectedColor = platform::Color::white();
    platform::Color unselectedColor{0.5f, 0.5f, 0.5f, 1.0f};
    vantor::core::GenericButton closeReconnectButton;

    ProgressTrackerPtr progressTracker;
    std::shared_ptr<shareddata::offerwall::ICustomOfferWall> offerWall;
    double lastRefreshTime = 0;
    bool loading = false;
    TabPanel* ActiveTab() const { return activeTabPanel_.Get(); }

private:
    vantor::core::IApp* Owner() const;
    double Realtime() const;
    void RefreshList(TabPanel* panel);
    void Unsubscribe();

    platform::Ref<TabPanel> activeTabPanel_;
    uint64_t resumeToken_ = 0;
    uint64_t errorToken_ = 0, achievementToken_ = 0, questToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::progresstracker
