/*
 * Runs one simulated full-screen ad at a time. Begin takes the ad, numbers the run and starts an
 * unscaled timer; the timer, the close button or a newer Begin leads to End, which hides the
 * window and reports the ending once. Update only redraws the countdown.
 */
#include "services/ads/SimulatedAdWindows.h"

#include <cmath>

#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::ads {

using platform::sdk::AdEnding;

void SimulatedAdWindow::Describe(platform::json::RecordBuilder<SimulatedAdWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("messageText", &SimulatedAdWindow::messageText)
        .Field("clickArea", &SimulatedAdWindow::clickArea);
}

void SimulatedBannerWindow::Describe(platform::json::RecordBuilder<SimulatedBannerWindow>& record) {
    record.Base<vantor::core::Window>();
}

void SimulatedAdWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    if (platform::ui::Button* button = clickArea.Get()) {
        platform::Ref<SimulatedAdWindow> self(this);
        button->onClick.Subscribe([self] {
            SimulatedAdWindow* w = self.Get();
            if (w && w->running && w->current.clicked) w->current.clicked();
        });
    }
}

void SimulatedAdWindow::Begin(platform::sdk::AdShow show) {
    // The old ad has to end before current is overwritten, or its ended callback would be lost.
    if (running) End(AdEnding::ClosedEarly);
    current = std::move(show);
    running = true;
    startedAt = platform::Time::unscaledTime();
    // If ad 1 is closed early and ad 2 begins, the timer of ad 1 still fires, but it carries 1
    // while generation is 2, so it leaves ad 2 running.
    const uint64_t mine = ++generation;
    messageText.SetText(Caption());
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    if (!timer) {
        platform::Log::Error("Simulated ad: no timer to end the ad; it ends now");
        End(AdEnding::Watched);
        return;
    }
    platform::Ref<SimulatedAdWindow> self(this);
    timer->WaitForUnscaled(current.seconds)->Done([self, mine] {
        SimulatedAdWindow* w = self.Get();
        if (w && w->running && w->generation == mine) w->End(AdEnding::Watched);
    });
}

void SimulatedAdWindow::End(AdEnding ending) {
    if (!running) return;
    running = false;
    // Moved out and cleared before the call, because the callback may begin another ad and so
    // replace current.
    std::function<void(AdEnding)> ended = std::move(current.ended);
    current.ended = nullptr;
    current.clicked = nullptr;
    Hide();
    if (ended) ended(ending);
}

float SimulatedAdWindow::SecondsLeft() const {
    if (!running) return 0;
    const float left = current.seconds - (platform::Time::unscaledTime() - startedAt);
    return left > 0 ? left : 0;
}

std::string SimulatedAdWindow::Caption() const {
    // Subtracting 1e-4 absorbs float error: 4.00005 s left shows 4, not 5, while 3.2 s still shows
    // 4.
    const int seconds = static_cast<int>(std::ceil(SecondsLeft() - 1e-4f));
    return std::string(current.rewarded ? "Simulated rewarded ad" : "Simulated interstitial") + " \xE2\x80\x94 " +
           std::to_string(seconds) + " s left";
}

void SimulatedAdWindow::Update() {
    if (running) messageText.SetText(Caption());
}

void SimulatedAdWindow::HandleCloseButtonClick() {
    // Closing before the end gives no reward; the ad is hidden either way.
    if (running)
        End(AdEnding::ClosedEarly);
    else
        Hide();
}

}  // namespace qorvane::ads
