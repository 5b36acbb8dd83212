/*
 * Runs the simulated ads through windows. Present asks the windows module for an ad window, hands
 * it the ad and shows it; when no window can be had, the ad ends at once as ClosedEarly. The
 * banner is simply shown or hidden.
 */
#include "services/ads/WindowAdPresenter.h"

#include <memory>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "services/ads/SimulatedAdWindows.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ads {

using platform::sdk::AdEnding;

void WindowAdPresenter::Present(platform::sdk::AdShow show) {
    platform::Log::Info(std::string("Simulated ad on screen: ") + (show.rewarded ? "rewarded " : "interstitial ") +
                        show.unitId);
    // Both callbacks below need the ad, so they share one copy. The log text above reads show
    // before this move empties it.
    auto held = std::make_shared<platform::sdk::AdShow>(std::move(show));
    vantor::core::IWindowsManager* manager = windows ? windows() : nullptr;
    if (!manager) {
        platform::Log::Error("Simulated ad: no windows module to show it; it ends now");
        if (held->ended) held->ended(AdEnding::ClosedEarly);
        return;
    }
    manager->GetWindow<SimulatedAdWindow>()
        ->Done([manager, held](SimulatedAdWindow* window) {
            if (!window) {
                if (held->ended) held->ended(AdEnding::ClosedEarly);
                return;
            }
            // The window gets its ad before it is shown. From here on the ended callback belongs
            // to the window, since held has been moved from.
            window->Begin(std::move(*held));
            manager->Show(static_cast<vantor::core::Window*>(window));
        })
        .Catch([held](const std::exception_ptr& e) {
            // Without its window the ad still ends (unwatched), so nobody waits on it.
            platform::Log::Error("Simulated ad: no window to show it (" + platform::MessageOf(e) + "); it ends now");
            if (held->ended) held->ended(AdEnding::ClosedEarly);
        });
}

void WindowAdPresenter::SetBannerVisible(bool visible) {
    vantor::core::IWindowsManager* manager = windows ? windows() : nullptr;
    // Without a windows module the request is dropped, not remembered for later.
    if (!manager) return;
    if (visible)
        manager->Show<SimulatedBannerWindow>();
    else
        manager->Hide<SimulatedBannerWindow>();
}

}  // namespace qorvane::ads
