/*
 * Shows a started offer wall in a reusable window and tells its owner when the wall ends. The
 * presenter keeps the show in shared storage while the windows module looks up the window, then
 * Begin takes over the `ended` callback and fills the rows before the window is shown. A close
 * click leads to End, which clears the state, hides the window and runs the callback. When no
 * window can be had, the callback is put off to the next frame through the timer.
 */
#include "services/offerwall/SimulatedOfferWallWindow.h"

#include <memory>

#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Text.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::offerwall {

void SimulatedOfferWallWindow::Describe(platform::json::RecordBuilder<SimulatedOfferWallWindow>& record) {
    record.Base<vantor::core::Window>().Field("offerTexts", &SimulatedOfferWallWindow::offerTexts);
}

void SimulatedOfferWallWindow::Begin(platform::sdk::OfferWallShow show) {
    // A wall still open has to end before `ended` is overwritten, or its callback would be lost.
    if (open) End();
    ended = std::move(show.ended);
    open = true;
    // With 5 rows and 3 offers, rows 0 to 2 get text and rows 3 and 4 are emptied, so nothing of
    // an earlier wall stays visible. Offers beyond the last row are not shown.
    for (size_t i = 0; i < offerTexts.size(); ++i)
        if (platform::ui::Text* text = offerTexts[i].Get()) text->SetText(i < show.offers.size() ? show.offers[i] : "");
}

void SimulatedOfferWallWindow::End() {
    if (!open) return;
    open = false;
    // The callback is moved out and the state cleared before the call, because the callback may
    // begin the next wall on this same window. Hiding comes first too, so that a newly shown wall
    // is not hidden again.
    std::function<void()> done = std::move(ended);
    ended = nullptr;
    Hide();
    if (done) done();
}

void SimulatedOfferWallWindow::HandleCloseButtonClick() {
    if (open)
        End();
    else
        Hide();
}

void OfferWallWindowPresenter::Present(platform::sdk::OfferWallShow show) {
    // Shared, because both the success and the failure callbacks need the one show and may run
    // after Present has returned.
    auto held = std::make_shared<platform::sdk::OfferWallShow>(std::move(show));
    // The wall always ends, so the module asks for the next one; never inside Present.
    auto endLater = [held](const std::string& why) {
        platform::Log::Error("Simulated offer wall: " + why + "; it ends now");
        if (vantor::core::ITimer* timer = vantor::core::AppLookups::Timer()) {
            timer->WaitForNextFrame()->Done([held] {
                if (held->ended) held->ended();
            });
        }
    };
    vantor::core::IWindowsManager* manager = windows ? windows() : nullptr;
    if (!manager) {
        endLater("no windows module to show it");
        return;
    }
    manager->GetWindow<SimulatedOfferWallWindow>()
        ->Done([manager, held, endLater](SimulatedOfferWallWindow* window) {
            if (!window) {
                endLater("no window to show it");
                return;
            }
            window->Begin(std::move(*held));
            manager->Show(static_cast<vantor::core::Window*>(window));
        })
        .Catch([endLater](const std::exception_ptr& e) {
            endLater("no window to show it (" + platform::MessageOf(e) + ")");
        });
}

}  // namespace qorvane::offerwall
