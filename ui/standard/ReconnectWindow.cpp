/*
 * Walks the player through connection attempts by switching three messages and one button. Show
 * packs the signal and the retry callback into ReconnectArgs; a click runs that callback, waits
 * connectionDelay, then listens to the signal, and OnConnectionResult turns the outcome into
 * either a new prompt or a success message and a hide. The signal is the only way the outcome gets
 * back, so the callback has to fire it.
 */
#include "ui/standard/ReconnectWindow.h"

#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowsManager.h"

namespace vantor::utils::ui {

namespace {
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void ReconnectWindow::Show(std::shared_ptr<vantor::core::Signal<bool>> connectSignal,
                           std::function<void()> reconnectCallback, vantor::core::IWindowsManager* manager) {
    platform::Log::Info("showing reconnect window...");
    vantor::core::IWindowsManager* windows = vantor::core::IWindowsManager::OrAppWindows(manager);
    if (!windows) {
        platform::Log::Error("Cannot show the reconnect window: no windows manager");
        return;
    }
    windows->Show<ReconnectWindow, ReconnectArgs>(ReconnectArgs{std::move(connectSignal), std::move(reconnectCallback)});
}

void ReconnectWindow::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgs::Init(manager);
    platform::Ref<ReconnectWindow> self(this);
    reconnectButton.AddListener([self] {
        if (ReconnectWindow* w = self.Get()) w->OnReconnectClick();
    });
}

// Puts the window back to its prompt state, because an earlier show may have left the connecting
// or success message active.
void ReconnectWindow::OnStartShowing() {
    WindowWithArgs::OnStartShowing();
    SetActive(connectingMessage, false);
    SetActive(successMessage, false);
    reconnectButton.SetActive(true);
    SetActive(checkConnectionMessage, true);
}

void ReconnectWindow::OnReconnectClick() {
    // Only this attempt's outcome counts: forget what an earlier attempt reported.
    if (Arguments.signal) Arguments.signal->Reset();
    // Runs after the reset: an attempt that finishes inside this call fires the signal at once,
    // and resetting later would erase its outcome.
    if (Arguments.reconnectCallack) Arguments.reconnectCallack();
    reconnectButton.SetActive(false);
    SetActive(connectingMessage, true);
    SetActive(checkConnectionMessage, false);
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    if (!timer) return;
    platform::Ref<ReconnectWindow> self(this);
    // Held weakly so that the wait does not keep the signal alive; if it has been released by
    // then, no listener is added.
    std::weak_ptr<vantor::core::Signal<bool>> signal = Arguments.signal;
    timer->WaitFor(connectionDelay)->Done([self, signal] {
        ReconnectWindow* w = self.Get();
        auto s = signal.lock();
        if (!w || !s) return;
        // The listener looks the window up again through the Ref, since the signal can outlive the
        // window.
        s->Subscribe(platform::ListenerKey{w, 1}, [self](const bool& connected) {
            if (ReconnectWindow* window = self.Get()) window->OnConnectionResult(connected);
        });
    });
}

void ReconnectWindow::OnConnectionResult(bool connected) {
    SetActive(connectingMessage, false);
    // On false the prompt and the button return, so the player can click again; on true both stay
    // hidden and only the success message shows until the window hides.
    SetActive(checkConnectionMessage, !connected);
    reconnectButton.SetActive(!connected);
    SetActive(successMessage, connected);
    if (!connected) return;
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    if (!timer) return;
    platform::Ref<ReconnectWindow> self(this);
    timer->WaitFor(1)->Done([self] {
        if (ReconnectWindow* w = self.Get()) w->Hide();
    });
}

void ReconnectWindow::Describe(platform::json::RecordBuilder<ReconnectWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("reconnectButton", &ReconnectWindow::reconnectButton)
        .Field("checkConnectionMessage", &ReconnectWindow::checkConnectionMessage)
        .Field("connectingMessage", &ReconnectWindow::connectingMessage)
        .Field("successMessage", &ReconnectWindow::successMessage)
        .Field("connectionDelay", &ReconnectWindow::connectionDelay);
}

}  // namespace vantor::utils::ui
