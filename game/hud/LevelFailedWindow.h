#pragma once
// The window of a failed level: restart reloads the level and hides the window when that settles
// either way; skip asks the game to skip the level (a rewarded ad) and hides the window only when
// it went through, so a refused ad leaves the window up and its buttons usable again. While one
// of the two is under way neither button reacts (no second restart or skip from a repeated tap).
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/Window.h"

namespace qorvane::core {
class IHyperCasualGame;
}

namespace qorvane::hypercasual::ui {

class LevelFailedWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.LevelFailedWindow";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelFailedWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = LevelFailedWindow;

    vantor::core::GenericButton restartButton;
    vantor::core::GenericButton skipLevelButton;
    core::IHyperCasualGame* game = nullptr;

    void WarmUp() override;
    void OnStartShowing() override;

    void OnRestartClick();
    void OnSkipClick();
    bool IsBusy() const { return busy; }

private:
    bool Begin();
    void SetButtonsInteractable(bool interactable);

    bool busy = false;
};

}  // namespace qorvane::hypercasual::ui
