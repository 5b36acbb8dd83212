#pragma once
// The in-level HUD: the level number, the begin, restart and skip buttons, and the tutorial
// object of the first level. It follows the game shell's phase from its first show on:
//   - begin is active exactly in ReadyToBegin, restart exactly in IsPlaying;
//   - every IsPlaying hides the skip button and shows it again after `skipButtonAppearTime`
//     seconds of scaled game time (other phases leave the button and its wait alone);
//   - in ReadyToBegin and IsPlaying the label shows "level_number" with the level's number.
// The begin button begins the loaded level; when no level is loaded (a failed load left none) it
// loads the current level again, so the player is never stuck on a HUD that cannot start.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/shell/HyperCasualGamePhase.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/Window.h"

namespace qorvane::core {
class IHyperCasualGame;
}

namespace qorvane::hypercasual::ui {

class GameHud : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.GameHud";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<GameHud>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = GameHud;

    vantor::core::GenericButton beginButton;
    vantor::core::GenericButton restartButton;
    // Optional.
    vantor::core::GenericButton skipButton;
    float skipButtonAppearTime = 15;
    vantor::core::GenericText levelText;
    // Shown on level 1 only; optional.
    platform::Ref<platform::GameObject> tutorial;
    // The pending skip wait.
    vantor::core::IPromisePtr<> waitSkipButtonPromise;
    // Found on the first show.
    core::IHyperCasualGame* game = nullptr;

    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing() override;

    void OnGamePhaseChanged(core::HyperCasualGamePhase phase);
    void OnBeginClick();

protected:
    void OnDestroy() override;

private:
    void ResetSkipButton();

    platform::SubscriptionToken phaseToken = 0;
    bool listening = false;
    // Weak handle on the game when it is a scene component (the shell module is one).
    platform::Ref<platform::Component> gameComponent;
    bool gameIsComponent = false;
    // Tells the current skip wait from older ones (a cancel in the frame of the wait may not stop it).
    uint64_t skipWaitGeneration = 0;
};

}  // namespace qorvane::hypercasual::ui
