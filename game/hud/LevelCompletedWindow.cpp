/*
 * Takes the player from a finished level to the next one, with an optional ad and an optional
 * flight of the collected funds on the way. A click passes a once-per-show gate, then takes one of
 * two routes. The plain route advances and loads through the window, which hides when the load
 * settles. The flight route hides the window first and leaves the advance to a timer callback that
 * does not need the window. When there is nothing to fly, the flight route falls back to the plain
 * one.
 */
#include "game/hud/LevelCompletedWindow.h"

#include <optional>

#include "assets/sound/ISoundManager.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "services/ads/IAdsWrapper.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

using vantor::core::BigNumber;

void LevelCompletedWindow::WarmUp() {
    Window::WarmUp();
    game = ShellLookups::Game();
    // The listener holds a weak handle, so a click that comes after the window is gone does
    // nothing.
    platform::Ref<LevelCompletedWindow> self(this);
    nextLevelButton.AddListener([self] {
        if (LevelCompletedWindow* window = self.Get()) window->OnNextClick();
    });
}

void LevelCompletedWindow::OnStartShowing() {
    nextHandled = false;
    if (nextLevelButton.HasValue()) nextLevelButton.SetInteractable(true);
    Window::OnStartShowing();
}

void LevelCompletedWindow::OnNextClick() {
    // The flag is set only after the game was found, so a click that fails for want of the game
    // can be repeated. It is set before the ad and the load start, so a click arriving during them
    // returns here.
    if (nextHandled) return;
    if (!game) game = ShellLookups::Game();
    if (!game) {
        platform::Log::Error("IHyperCasualGame module not found! LevelCompletedWindow cannot go on");
        return;
    }
    nextHandled = true;
    if (nextLevelButton.HasValue()) nextLevelButton.SetInteractable(false);
    if (showCollectedFundsEmitterAfterNextClick && showInterstitialAfterContinue) {
        ShowInterstitial();
        FlyOutAndProceed();
        return;
    }
    if (!showCollectedFundsEmitterAfterNextClick && showInterstitialAfterContinue) ShowInterstitial();
    Proceed();
}

void LevelCompletedWindow::ShowInterstitial() {
    if (auto ads = ShellLookups::Ads()) ads->ShowInterstitial(std::nullopt);
}

// Without a collector, a positive amount or a funds source there is nothing to fly, and the plain
// route is taken with the window still up.
void LevelCompletedWindow::FlyOutAndProceed() {
    std::shared_ptr<core::IFundsCollector> collector = ShellLookups::Collector();
    if (!collector) {
        platform::Log::Error("IFundsCollector module not found! Nothing to fly out");
        Proceed();
        return;
    }
    std::shared_ptr<core::IFundsSource> source = collector->FundsSource();
    if (!(collector->CollectedFunds().Value() > BigNumber(0)) || !source) {
        // Without a currency the value stays with the collector, which credits it at the next begin.
        Proceed();
        return;
    }
    // The target is read before the funds are taken, because it needs the collected value. With 30
    // collected and a balance of 100, the wait below ends when the balance reaches 130.
    const BigNumber target = collector->CollectedFunds().Value() + source->Amount().Value();
    // Taken, not copied: the flight is the one credit of this value.
    const BigNumber amount = collector->TakeCollectedFunds();
    platform::Transform* from = fundsEmitterPoint.Get();
    const platform::Vector3 position = qorvane::utils::ui::FundsEmitter::FlightPoint(from ? *from : transform());
    qorvane::utils::ui::FundsEmitter::CreateEmitterView(source, amount, position, ShellLookups::Views());
    Hide();
    if (coinBurstSound && coinBurstSound->HasValue())
        if (auto sound = vantor::core::AppLookups::Sound()) sound->PlayOnce(*coinBurstSound, vantor::sound::SoundType::SFX, 1.0f);

    // This can run seconds after the window hid, so it captures nothing of the window and looks
    // the game up afresh.
    auto proceed = [] {
        if (core::IHyperCasualGame* shell = ShellLookups::Game()) {
            shell->ProceedToNextLevel();
            shell->LoadCurrentLevel();
        }
    };
    vantor::core::ITimer* timer = ShellLookups::Timer();
    if (!timer) {
        platform::Log::Error("No timer: the game goes on without waiting for the coins");
        proceed();
        return;
    }
    // The total is shared, so copies of the condition add to the same sum. Each call adds one
    // frame's time, which is right only when the timer asks once per frame.
    auto waited = std::make_shared<float>(0.0f);
    timer->WaitUntil([waited, source, target] {
               *waited += platform::Time::deltaTime();
               return *waited > kFlyOutWait || source->Amount().Value() >= target;
           })
        ->Done(proceed);
}

// Needs `game` to be set, which OnNextClick checks first. The level is advanced before the load,
// so that the load picks up the new current level. The window hides on a failed load too.
void LevelCompletedWindow::Proceed() {
    game->ProceedToNextLevel();
    platform::Ref<LevelCompletedWindow> self(this);
    game->LoadCurrentLevel()->Always([self] {
        if (LevelCompletedWindow* window = self.Get()) window->Hide();
    });
}

void LevelCompletedWindow::Describe(platform::json::RecordBuilder<LevelCompletedWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("coinBurstSound", &LevelCompletedWindow::coinBurstSound)
        .Field("fundsEmitterPoint", &LevelCompletedWindow::fundsEmitterPoint)
        .Field("showCollectedFundsEmitterAfterNextClick",
               &LevelCompletedWindow::showCollectedFundsEmitterAfterNextClick)
        .Field("nextLevelButton", &LevelCompletedWindow::nextLevelButton)
        .Field("showInterstitialAfterContinue", &LevelCompletedWindow::showInterstitialAfterContinue);
}

}  // namespace qorvane::hypercasual::ui
