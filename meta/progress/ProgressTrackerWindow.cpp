/*
 * Draws a tabbed progress window whose pages list achievements, quests and offers. Init hooks up
 * the buttons and the app's resume event, and sets up the pages once the modules are ready. Each
 * show or resume goes through OnStartShowing, which picks a page and hands it to OpenTab, and that
 * in turn calls RefreshList. RefreshList asks the tracker or the offer wall for data, and the
 * answer fills the page's element set and clears the loading flag that Update turns into the
 * icon's fade. Callbacks that can arrive late hold a weak pointer to alive_ and do nothing once
 * the window is gone.
 */
#include "meta/progress/ProgressTrackerWindow.h"

#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

#include <algorithm>

#include "economy/core/EconomyLookups.h"
#include "kernel/app/App.h"
#include "kernel/app/IBoot.h"
#include "meta/progress/ProgressViews.h"
#include "meta/webservice/CustomOfferWall.h"
#include "meta/webservice/OfferView.h"
#include "platform/base/Log.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "services/offerwall/IOfferWall.h"
#include "ui/lists/ElementSet.h"
#include "ui/pools/AppLookups.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::progresstracker {

// ---- tab page ----

void TabPanel::Describe(platform::json::RecordBuilder<TabPanel>& record) {
    // The two colours go through an explicit writer and reader pair, while the other fields are
    // registered by member pointer alone.
    record.Base<platform::Component>()
        .Field("showExternalOfferWallButton", &TabPanel::showExternalOfferWallButton)
        .Field("openButton", &TabPanel::openButton)
        .Field("selectedColor", &TabPanel::selectedColor, platform::json::WriteColor, platform::json::ReadColor)
        .Field("unselectedColor", &TabPanel::unselectedColor, platform::json::WriteColor, platform::json::ReadColor);
}

// The colours passed in replace those loaded with the record, so the window's pair decides how the
// tabs look. The page ends up hidden, and showing one is left to OpenTab.
void TabPanel::Init(std::function<void(TabPanel*)> onClick, bool enable, platform::Color selected,
                    platform::Color unselected) {
    selectedColor = selected;
    unselectedColor = unselected;
    openButton.SetActive(enable);
    canvasGroup_ = gameObject()->GetComponent<platform::ui::CanvasGroup>();
    elementSet_ = gameObject()->GetComponentInChildren<vantor::utils::ui::ElementSet>(true);
    onClick_ = std::move(onClick);
    // A repeated Init replaces onClick_ but adds no second listener, since the one listener reads
    // onClick_ at click time. Without the flag, one click would open the page as many times as
    // Init had run.
    if (!listening_) {
        listening_ = true;
        openButton.AddListener([this] {
            if (onClick_) onClick_(this);
        });
    }
    Hide();
}

// Does nothing when the button has no scene object or that object has no Image.
void TabPanel::Tint(platform::Color color) {
    if (platform::GameObject* object = openButton.SceneObject())
        if (auto* image = object->GetComponent<platform::ui::Image>()) image->SetColor(color);
}

// Visibility works through the canvas group, so the page's object stays active either way. Hide
// must reset the same three values, because a page that is only transparent would still catch
// clicks meant for the page on view.
void TabPanel::Show() {
    Tint(selectedColor);
    if (canvasGroup_) {
        canvasGroup_->SetAlpha(1);
        canvasGroup_->SetBlocksRaycasts(true);
        canvasGroup_->SetInteractable(true);
    }
}

void TabPanel::Hide() {
    Tint(unselectedColor);
    if (canvasGroup_) {
        canvasGroup_->SetAlpha(0);
        canvasGroup_->SetBlocksRaycasts(false);
        canvasGroup_->SetInteractable(false);
    }
}

// ---- window ----

void ProgressTrackerWindow::Describe(platform::json::RecordBuilder<ProgressTrackerWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("achievementsPanel", &ProgressTrackerWindow::achievementsPanel)
        .Field("questsPanel", &ProgressTrackerWindow::questsPanel)
        .Field("offerWallPanel", &ProgressTrackerWindow::offerWallPanel)
        .Field("externalOfferWallButton", &ProgressTrackerWindow::externalOfferWallButton)
        .Field("loadingIcon", &ProgressTrackerWindow::loadingIcon)
        .Field("selectedColor", &ProgressTrackerWindow::selectedColor, platform::json::WriteColor,
               platform::json::ReadColor)
        .Field("unselectedColor", &ProgressTrackerWindow::unselectedColor, platform::json::WriteColor,
               platform::json::ReadColor)
        .Field("closeReconnectButton", &ProgressTrackerWindow::closeReconnectButton);
}

void ProgressTrackerWindow::ShowWith(vantor::core::IWindowsManager& windows, ProgressTrackerPtr tracker) {
    windows.Show<ProgressTrackerWindow, ProgressTrackerPtr>(std::move(tracker))
        ->Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

// The callbacks test whether their weak pointer has expired, so alive_ must be owned by this
// window alone. Another strong copy would let them run on a destroyed window.
ProgressTrackerWindow::~ProgressTrackerWindow() {
    *alive_ = false;
    Unsubscribe();
}

// A zero resume token means nothing was registered. The owner is looked up again here, so the app
// field must not change after Init, or the token would go to a different boot object. The three
// tracker tokens are set together with progressTracker, so that one check covers them.
void ProgressTrackerWindow::Unsubscribe() {
    vantor::core::IApp* owner = Owner();
    if (resumeToken_ && owner && owner->Boot()) owner->Boot()->RemoveOnResumed(resumeToken_);
    resumeToken_ = 0;
    if (progressTracker) {
        progressTracker->OnClaimError().Unsubscribe(errorToken_);
        progressTracker->OnAchievementUpdated().Unsubscribe(achievementToken_);
        progressTracker->OnQuestUpdated().Unsubscribe(questToken_);
    }
}

// An app set on the window wins, then the economy's app, then the core App. The result can be
// null, and callers check for that.
vantor::core::IApp* ProgressTrackerWindow::Owner() const {
    if (app) return app;
    if (vantor::core::IApp* economyApp = core::EconomyLookups::App()) return economyApp;
    return vantor::core::App::Core();
}

double ProgressTrackerWindow::Realtime() const {
    return realtime ? realtime() : platform::Time::realtimeSinceStartupAsDouble();
}

platform::FramePhase ProgressTrackerWindow::FramePhasesUsed() const { return platform::FramePhase::Update; }

void ProgressTrackerWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    if (loadingIcon) {
        loadingIcon->SetAlpha(1);
        loadingIcon->gameObject()->SetActive(true);
    }
    // The pages' objects are switched on here because showing and hiding a page later changes only
    // its canvas group.
    for (auto* panel : {achievementsPanel.Get(), questsPanel.Get(), offerWallPanel.Get()})
        if (panel) panel->gameObject()->SetActive(true);

    std::weak_ptr<bool> weak = alive_;
    if (vantor::core::IApp* owner = Owner())
        if (vantor::core::IBoot* boot = owner->Boot())
            resumeToken_ = boot->AddOnResumed([this, weak] {
                // Replays the show with the stored arguments, so a resume can also move the player
                // to a page with a claimable reward.
                if (!weak.expired() && IsShown()) OnStartShowing(Arguments);
            });
    closeReconnectButton.AddListener([this, weak] {
        if (!weak.expired()) Hide();
    });
    // The offer wall is looked up only after the modules are initialized. A lookup made earlier
    // could miss it and leave its tab button switched off.
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [this, weak] {
        if (weak.expired()) return;
        vantor::core::IApp* owner = Owner();
        offerWall = owner ? owner->GetModule<shareddata::offerwall::ICustomOfferWall>() : nullptr;
        auto open = [this](TabPanel* panel) { OpenTab(panel); };
        if (achievementsPanel) achievementsPanel->Init(open, true, selectedColor, unselectedColor);
        if (questsPanel) questsPanel->Init(open, true, selectedColor, unselectedColor);
        if (offerWallPanel) offerWallPanel->Init(open, offerWall != nullptr, selectedColor, unselectedColor);
    });
    loading = true;
}

void ProgressTrackerWindow::OnStartShowing(const ProgressTrackerPtr& tracker) {
    if (!tracker) {
        platform::Log::Error("ProgressTrackerWindow: shown without a progress tracker");
        return;
    }
    // With a last refresh at 100 s, a show at 104 s skips the credits, while one at 105.5 s
    // refreshes them and moves the mark to 105.5.
    const double now = Realtime();
    if (now - lastRefreshTime > kCreditRefreshSeconds) {
        lastRefreshTime = now;
        tracker->RefreshCredits();
    }
    // Subscribes only once, on the first show with a tracker. Subscribing on each show would stack
    // handlers, and one claim error would then open several pop-ups.
    if (!progressTracker) {
        progressTracker = tracker;
        std::weak_ptr<bool> weak = alive_;
        errorToken_ = tracker->OnClaimError().Subscribe([this, weak](const std::exception_ptr&) {
            if (weak.expired()) return;
            vantor::core::IApp* owner = Owner();
            if (auto* windows = owner ? owner->Windows<vantor::core::IWindowsManager>() : nullptr)
                windows->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("generic_error"));
        });
        achievementToken_ = tracker->OnAchievementUpdated().Subscribe([this, weak](const AchievementData&) {
            if (!weak.expired()) RefreshList(achievementsPanel.Get());
        });
        questToken_ = tracker->OnQuestUpdated().Subscribe([this, weak](const QuestData&) {
            if (!weak.expired()) RefreshList(questsPanel.Get());
        });
    }
    bool isQuest = false;
    TabPanel* tab = nullptr;
    if (progressTracker->IsAnyRewardAvailable(isQuest))
        tab = isQuest ? questsPanel.Get() : achievementsPanel.Get();
    else
        tab = activeTabPanel_ ? activeTabPanel_.Get() : achievementsPanel.Get();
    OpenTab(tab);
}

// The old page is hidden before the new one is shown, so opening the current page again leaves it
// visible and reloads its list. A null panel hides the current page and opens nothing.
void ProgressTrackerWindow::OpenTab(TabPanel* panel) {
    if (activeTabPanel_) activeTabPanel_->Hide();
    if (!panel) return;
    vantor::core::IApp* owner = Owner();
    const bool offerWallReady = owner && owner->GetModule<core::IOfferWall>() != nullptr;
    if (externalOfferWallButton)
        externalOfferWallButton->SetActive(panel->showExternalOfferWallButton && offerWallReady);
    activeTabPanel_ = panel;
    panel->Show();
    RefreshList(panel);
}

// The page need not be the open one, since tracker updates refresh their own list whichever tab is
// on view. The list pointer is taken before the request and may be null, in which case the answer
// still ends the loading state.
void ProgressTrackerWindow::RefreshList(TabPanel* panel) {
    if (!panel || !progressTracker) return;
    vantor::utils::ui::ElementSet* list = panel->ElementSet();
    std::weak_ptr<bool> weak = alive_;
    if (panel == achievementsPanel.Get()) {
        progressTracker->GetAchievements()->Done([this, weak, list](const AchievementSequence& sequence) {
            if (weak.expired()) return;
            if (list) list->SetUp<AchievementView, AchievementView::Entry>(sequence.Walk());
            loading = false;
        });
    } else if (panel == questsPanel.Get()) {
        progressTracker->GetQuests()->Done([this, weak, list](const QuestSequence& sequence) {
            if (weak.expired()) return;
            if (list) list->SetUp<QuestView, QuestView::Entry>(sequence.Walk());
            loading = false;
        });
    } else if (panel == offerWallPanel.Get()) {
        loading = true;
        // Emptied before the fetch so that old offers don't stay on view while new ones load.
        if (list) list->Clear();
        if (!offerWall) return;
        offerWall->FetchOffersData()->Done([this, weak, list] {
            // The offer wall is checked again because the member may have changed while the fetch
            // was running.
            if (weak.expired() || !offerWall) return;
            if (list) list->SetUp<ombrix::OfferView, shareddata::offerwall::OfferData>(offerWall->GetOffers());
            loading = false;
        });
    }
}

// Moves the icon's alpha a share of the remaining way each frame, using unscaled time so that the
// fade also runs while game time is stopped. At 0.016 s per frame the share is 0.32, so fading out
// goes from 1 to 0.68 and then to about 0.46. The clamp makes frames of 0.05 s or longer land on
// the target instead of overshooting it.
void ProgressTrackerWindow::Update() {
    if (!IsShown() || !loadingIcon) return;
    const float target = loading ? 1.0f : 0.0f;
    const float current = loadingIcon->alpha();
    const float t = std::clamp(platform::Time::unscaledDeltaTime() * 20.0f, 0.0f, 1.0f);
    loadingIcon->SetAlpha(current + (target - current) * t);
}

}  // namespace qorvane::progresstracker
