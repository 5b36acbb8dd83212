#pragma once
// Puts the simulated network's ads on screen through the windows module: full-screen ads in
// SimulatedAdWindow, the banner in SimulatedBannerWindow (SimulatedAdWindows.h). Made by the
// mediation network module while frames are shown in a window; headless runs have none and the
// network's scripts decide, with the same timing.
#include <functional>
#include <string>

#include "platform/sdk/ads/SimulatedMediationSdk.h"

namespace vantor::core {
class IWindowsManager;
}

namespace qorvane::ads {

class WindowAdPresenter : public platform::sdk::IAdPresenter {
public:
    // The windows module, looked up at each use (it may come after the network); null: none.
    using WindowsLookup = std::function<vantor::core::IWindowsManager*()>;
    explicit WindowAdPresenter(WindowsLookup lookup) : windows(std::move(lookup)) {}

    void Present(platform::sdk::AdShow show) override;
    void SetBannerVisible(bool visible) override;

private:
    WindowsLookup windows;
};

}  // namespace qorvane::ads
