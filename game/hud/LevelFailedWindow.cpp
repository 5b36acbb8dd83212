/*
 * Offers a restart or a skip after a failed level and lets just one of them run at a time. Both
 * click handlers start with Begin, which claims the busy flag and turns the buttons off. The claim
 * is given back when the window is shown again or when a skip fails; a restart, or a skip that
 * went through, keeps it while the window hides.
 */
#include "game/hud/LevelFailedWindow.h"

#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

void LevelFailedWindow::WarmUp() {
    Window::WarmUp();
    game = ShellLookups::Game();
    platform::Ref<LevelFailedWindow> self(this);
    restartButton.AddListener([self] {
        if (LevelFailedWindow* window = self.Get()) window->OnRestartClick();
    });
    skipLevelButton.AddListener([self] {
        if (LevelFailedWindow* window = self.Get()) window->OnSkipClick();
    });
}

void LevelFailedWindow::OnStartShowing() {
    busy = false;
    SetButtonsInteractable(true);
    Window::OnStartShowing();
}

// Returns true when the caller now holds the claim and `game` is set. A missing game returns false
// before the claim is made, so the buttons stay usable and a later click looks the game up again.
bool LevelFailedWindow::Begin() {
    if (busy) return false;
    if (!game) game = ShellLookups::Game();
    if (!game) {
        platform::Log::Error("IHyperCasualGame module not found! LevelFailedWindow cannot go on");
        return false;
    }
    busy = true;
    SetButtonsInteractable(false);
    return true;
}

void LevelFailedWindow::OnRestartClick() {
    if (!Begin()) return;
    platform::Ref<LevelFailedWindow> self(this);
    game->RestartLevel()->Always([self] {
        if (LevelFailedWindow* window = self.Get()) window->Hide();
    });
}

void LevelFailedWindow::OnSkipClick() {
    if (!Begin()) return;
    platform::Ref<LevelFailedWindow> self(this);
    game->SkipLevel()
        ->Done([self] {
            if (LevelFailedWindow* window = self.Get()) window->Hide();
        })
        .Catch([self](const std::exception_ptr&) {
            LevelFailedWindow* window = self.Get();
            if (!window) return;
            // The window stays up here, so no new show will clear the flag; it has to be cleared
            // by hand before either button can work again.
            window->busy = false;
            window->SetButtonsInteractable(true);
        });
}

void LevelFailedWindow::SetButtonsInteractable(bool interactable) {
    if (restartButton.HasValue()) restartButton.SetInteractable(interactable);
    if (skipLevelButton.HasValue()) skipLevelButton.SetInteractable(interactable);
}

void LevelFailedWindow::Describe(platform::json::RecordBuilder<LevelFailedWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("restartButton", &LevelFailedWindow::restartButton)
        .Field("skipLevelButton", &LevelFailedWindow::skipLevelButton);
}

}  // namespace qorvane::hypercasual::ui
