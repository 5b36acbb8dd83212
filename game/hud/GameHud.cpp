/*
 * Ties the level HUD to the game module's phase. Init wires the buttons, the first showing that
 * finds the game subscribes to its phase, and OnGamePhaseChanged then decides which buttons, hint
 * and text appear. Entering play also hides the skip button and starts a timer wait that brings it
 * back. Until the game is found, the button handlers do nothing.
 */
#include "game/hud/GameHud.h"

#include "assets/localization/ILocalizationManager.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

using core::HyperCasualGamePhase;

void GameHud::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    // The callbacks look the HUD up through this Ref on each call, so one that outlives the HUD
    // does nothing.
    platform::Ref<GameHud> self(this);
    beginButton.AddListener([self] {
        if (GameHud* hud = self.Get()) hud->OnBeginClick();
    });
    restartButton.AddListener([self] {
        GameHud* hud = self.Get();
        if (hud && hud->game) hud->game->RestartLevel();
    });
    if (skipButton.HasValue())
        skipButton.AddListener([self] {
            GameHud* hud = self.Get();
            if (hud && hud->game) hud->game->SkipLevel();
        });
}

void GameHud::OnStartShowing() {
    // A window can be shown repeatedly, and this flag keeps it to one subscription. If the game is
    // not found the flag stays false, so the next showing tries again.
    if (!listening) {
        game = ShellLookups::Game();
        if (game) {
            auto* component = dynamic_cast<platform::Component*>(game);
            // Tells a game that never was a component from one that has since been destroyed;
            // gameComponent gives null for both.
            gameIsComponent = component != nullptr;
            gameComponent.Reset(component);
            platform::Ref<GameHud> self(this);
            phaseToken = game->CurrentPhase().AddOnValueChanged([self](HyperCasualGamePhase phase) {
                if (GameHud* hud = self.Get()) hud->OnGamePhaseChanged(phase);
            });
            listening = true;
            // Applies the current phase now, so the HUD does not wait for the next change to be
            // right.
            OnGamePhaseChanged(game->CurrentPhase().Value());
        } else {
            platform::Log::Error("IHyperCasualGame module not found! GameHud cannot follow the level");
        }
    }
    Window::OnStartShowing();
}

void GameHud::OnBeginClick() {
    if (!game) return;
    // A failed load leaves no level to begin: load it again instead.
    if (!game->CurrentLevel()) game->LoadCurrentLevel();
    else game->BeginLevel();
}

void GameHud::OnGamePhaseChanged(HyperCasualGamePhase phase) {
    restartButton.SetActive(phase == HyperCasualGamePhase::IsPlaying);
    beginButton.SetActive(phase == HyperCasualGamePhase::ReadyToBegin);
    const bool playPhase = phase == HyperCasualGamePhase::ReadyToBegin || phase == HyperCasualGamePhase::IsPlaying;
    const int levelNumber = game ? game->CurrentLevelNumber() : 0;
    // Without a game the level number is 0, so the hint stays off.
    if (platform::GameObject* hint = tutorial.Get()) hint->SetActive(playPhase && levelNumber == 1);
    if (phase == HyperCasualGamePhase::IsPlaying) ResetSkipButton();
    // In other phases the level text keeps its last value.
    if (playPhase) {
        auto local = vantor::core::AppLookups::Localization();
        levelText.SetText(local ? local->GetText("level_number", {levelNumber}) : std::to_string(levelNumber));
    }
}

void GameHud::ResetSkipButton() {
    if (!skipButton.HasValue()) return;
    skipButton.SetActive(false);
    vantor::core::ITimer* timer = ShellLookups::Timer();
    if (!timer) {
        platform::Log::Error("No timer: the skip button stays hidden");
        return;
    }
    if (waitSkipButtonPromise) timer->Cancel(waitSkipButtonPromise);
    // Each wait carries its own number. If the callback of wait 1 runs after wait 2 has begun, 1
    // no longer equals 2 and the button stays hidden.
    const uint64_t generation = ++skipWaitGeneration;
    waitSkipButtonPromise = timer->WaitFor(skipButtonAppearTime);
    platform::Ref<GameHud> self(this);
    waitSkipButtonPromise->Done([self, generation] {
        GameHud* hud = self.Get();
        if (hud && generation == hud->skipWaitGeneration) hud->skipButton.SetActive(true);
    });
}

void GameHud::OnDestroy() {
    // A game that is a component is touched only while its Ref still finds it; any other game is
    // taken to be alive.
    if (listening && game && (!gameIsComponent || gameComponent.Get()))
        game->CurrentPhase().RemoveOnValueChanged(phaseToken);
    listening = false;
    // A wait still running would only find this HUD gone; stop it all the same.
    if (waitSkipButtonPromise)
        if (vantor::core::ITimer* timer = ShellLookups::Timer()) timer->Cancel(waitSkipButtonPromise);
    waitSkipButtonPromise = nullptr;
    // Makes the number held by any earlier wait stale, so a late callback cannot show the button.
    ++skipWaitGeneration;
    Window::OnDestroy();
}

void GameHud::Describe(platform::json::RecordBuilder<GameHud>& record) {
    record.Base<vantor::core::Window>()
        .Field("beginButton", &GameHud::beginButton)
        .Field("restartButton", &GameHud::restartButton)
        .Field("skipButton", &GameHud::skipButton)
        .Field("skipButtonAppearTime", &GameHud::skipButtonAppearTime)
        .Field("levelText", &GameHud::levelText)
        .Field("tutorial", &GameHud::tutorial);
}

}  // namespace qorvane::hypercasual::ui
