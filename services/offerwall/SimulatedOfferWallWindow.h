#pragma once
// The simulated offer wall on screen, drawn with the UI layer over the game (the Overlay layer): a
// full-screen list of the wall's offers with a Close button; closing ends the wall.
// `OfferWallWindowPresenter` puts the SDK's started walls into it (see SimulatedOfferWall.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/offerwall/SimulatedOfferWall.h"
#include "ui/windows/Window.h"

namespace platform::ui {
class Text;
}

namespace vantor::core {
class IWindowsManager;
}

namespace qorvane::offerwall {

class SimulatedOfferWallWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.OfferWall.SimulatedOfferWallWindow";
    static constexpr std::string_view kModuleName = "Qorvane.OfferWall";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SimulatedOfferWallWindow;
    static void Describe(platform::json::RecordBuilder<SimulatedOfferWallWindow>& record);

    // Shows `show`'s offers, one per row (rows beyond the offers are emptied); the wall, when one
    // is still open, ends first. The window is shown by the caller.
    void Begin(platform::sdk::OfferWallShow show);
    // Ends the open wall (nothing when none is) and hides the window.
    void End();
    bool Open() const { return open; }

    void HandleCloseButtonClick() override;

    std::vector<platform::Ref<platform::ui::Text>> offerTexts;

private:
    std::function<void()> ended;
    bool open = false;
};

class OfferWallWindowPresenter : public platform::sdk::IOfferWallPresenter {
public:
    // The windows module, looked up at each use; null: none.
    using WindowsLookup = std::function<vantor::core::IWindowsManager*()>;
    explicit OfferWallWindowPresenter(WindowsLookup lookup) : windows(std::move(lookup)) {}

    void Present(platform::sdk::OfferWallShow show) override;

private:
    WindowsLookup windows;
};

}  // namespace qorvane::offerwall
