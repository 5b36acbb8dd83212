/*
 * Turns the game's phase notifications into window requests. Init subscribes to the phase, the
 * handler picks a virtual hook, and the hook asks the windows module for its window. StopListening
 * ends the subscription both before a new Init and on destruction, so the scenario follows at most
 * one game.
 */
#include "game/boot/BaseGameScenario.h"

#include "game/hud/GameHud.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/hud/LevelFailedWindow.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::hypercasual {

using core::HyperCasualGamePhase;

void BaseGameScenario::Init(core::IHyperCasualGame* newGame) {
    StopListening();
    if (!newGame) {
        platform::Log::Error("IHyperCasualGame module not found! The game scenario shows no windows");
        return;
    }
    game = newGame;
    auto* component = dynamic_cast<platform::Component*>(game);
    // Kept apart from the Ref, because a null Ref alone could mean a destroyed component or a game
    // that never was a component.
    gameIsComponent = component != nullptr;
    gameComponent.Reset(component);
    platform::Ref<BaseGameScenario> self(this);
    // The listener holds a Ref instead of a bare `this`, so a notification that comes after the
    // scenario is gone does nothing.
    phaseToken = game->CurrentPhase().AddOnValueChanged([self](HyperCasualGamePhase phase) {
        if (BaseGameScenario* scenario = self.Get()) scenario->HandleGamePhaseChanged(phase);
    });
}

void BaseGameScenario::HandleGamePhaseChanged(HyperCasualGamePhase phase) {
    switch (phase) {
        case HyperCasualGamePhase::ReadyToBegin: OnReadyToBegin(); break;
        case HyperCasualGamePhase::LevelFailed: OnLevelFailed(); break;
        case HyperCasualGamePhase::LevelCompleted: OnLevelCompleted(); break;
        case HyperCasualGamePhase::IsPlaying:
        case HyperCasualGamePhase::InTransition: break;
    }
}

vantor::core::IWindowsManager* BaseGameScenario::Windows() const {
    if (windowsManager) return windowsManager;
    vantor::core::App* app = vantor::core::App::Core();
    return app ? app->Windows() : nullptr;
}

namespace {
template <typename W>
void ShowWindow(vantor::core::IWindowsManager* windows) {
    // Null when neither the field nor the App gives a windows module; the phase then passes with a
    // log entry and no window.
    if (!windows) {
        platform::Log::Error("No windows module: cannot show " + vantor::core::ClassNameOf<W>());
        return;
    }
    windows->Show<W>();
}
}  // namespace

void BaseGameScenario::OnLevelCompleted() { ShowWindow<ui::LevelCompletedWindow>(Windows()); }
void BaseGameScenario::OnLevelFailed() { ShowWindow<ui::LevelFailedWindow>(Windows()); }
void BaseGameScenario::OnReadyToBegin() { ShowWindow<ui::GameHud>(Windows()); }

void BaseGameScenario::StopListening() {
    // A component game may be destroyed first; its Ref then reads null and the raw pointer must
    // not be used. For other games nothing tells this, so they must outlive the subscription.
    if (game && (!gameIsComponent || gameComponent.Get())) game->CurrentPhase().RemoveOnValueChanged(phaseToken);
    game = nullptr;
    phaseToken = 0;
    gameComponent.Reset();
    gameIsComponent = false;
}

void BaseGameScenario::OnDestroy() { StopListening(); }

void BaseGameScenario::Describe(platform::json::RecordBuilder<BaseGameScenario>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::hypercasual
