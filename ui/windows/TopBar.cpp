/*
 * Connects the shared bar to its canvas, its back button and the windows manager. Init caches the
 * canvas and rect and makes the button close the active window; once the app's modules are
 * initialised, OnInit subscribes to windows about to show, and a full-screen one then decides
 * whether the button is visible. Showing and hiding only toggle the canvas.
 */
#include "ui/windows/TopBar.h"

#include "kernel/app/App.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

IWindowsManager* TopBar::Manager() const { return IWindowsManager::OrAppWindows(windowsManager); }

void TopBar::Init() {
    canvas.Reset(GetComponent<platform::ui::Canvas>());
    layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    platform::Ref<TopBar> self(this);
    // The wait can outlive the bar, so the callback holds a Ref and does nothing once the bar is
    // gone.
    AppLookups::WaitForState(AppState::ModulesInitialized, [self] {
        if (TopBar* bar = self.Get()) bar->OnInit();
    });
    backButton.AddListener([self] {
        if (TopBar* bar = self.Get())
            if (IWindowsManager* manager = bar->Manager()) manager->CloseActiveWindow();
    });
}

void TopBar::SetIsShown(bool value) {
    shown = value;
    if (value) Show();
    else Hide();
}

void TopBar::Show() {
    if (platform::ui::Canvas* own = canvas.Get()) own->SetEnabled(true);
}

void TopBar::Hide() {
    if (platform::ui::Canvas* own = canvas.Get()) own->SetEnabled(false);
}

void TopBar::OnInit() {
    IWindowsManager* manager = Manager();
    if (!manager) return;
    platform::Ref<TopBar> self(this);
    manager->OnWindowWillBeShown().Subscribe([self](IWindow* window) {
        TopBar* bar = self.Get();
        // Pop-ups are skipped, so one opened over a full-screen window leaves that window's back
        // button setting in place.
        if (!bar || !window || !bar->backButton.HasValue() || !window->IsFullScreen()) return;
        bar->backButton.SetActive(window->ShowToolbarBackButton());
    });
}

void TopBar::Describe(platform::json::RecordBuilder<TopBar>& record) {
    record.Base<platform::Component>().Field("backButton", &TopBar::backButton);
}

}  // namespace vantor::core
