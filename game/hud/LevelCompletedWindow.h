#pragma once
// The window of a completed level: its next button goes on to the next level, once per show (the
// button is not interactable from the click until the window is shown again, so a second tap
// during the load cannot count the level twice).
//
// Next, by the two flags:
//   - both set: an interstitial is asked for (not awaited); the collected funds are taken from the
//     funds collector and flown to their currency from `fundsEmitterPoint`; the window hides,
//     plays `coinBurstSound`, and the game goes on once the balance reached the target (collected
//     plus the balance before) or after 5 seconds of scaled game time, whichever comes first.
//     Taken funds count as committed, so the next begin does not credit them again. With
//     nothing collected it goes on at once.
//   - only `showCollectedFundsEmitterAfterNextClick`: it goes on at once, with neither.
//   - otherwise: an interstitial when `showInterstitialAfterContinue` is set, then it goes on.
// Going on: ProceedToNextLevel, LoadCurrentLevel, and the window hides when the load settles.
#include <cstdint>
#include <memory>
#include <string_view>

#include "assets/links/AudioClipLink.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/Window.h"

namespace qorvane::core {
class IHyperCasualGame;
}

namespace qorvane::hypercasual::ui {

class LevelCompletedWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.LevelCompletedWindow";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelCompletedWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = LevelCompletedWindow;
    // The longest the fly-out waits for the coins, in seconds of scaled game time.
    static constexpr float kFlyOutWait = 5.0f;

    std::shared_ptr<vantor::core::AudioClipLink> coinBurstSound;
    // Where the coins fly from (the window itself when unset).
    platform::Ref<platform::Transform> fundsEmitterPoint;
    bool showCollectedFundsEmitterAfterNextClick = false;
    vantor::core::GenericButton nextLevelButton;
    bool showInterstitialAfterContinue = true;
    core::IHyperCasualGame* game = nullptr;

    void WarmUp() override;
    void OnStartShowing() override;

    void OnNextClick();
    // Whether Next was handled since the window was last shown.
    bool NextHandled() const { return nextHandled; }

private:
    void ShowInterstitial();
    void Proceed();
    void FlyOutAndProceed();

    bool nextHandled = false;
};

}  // namespace qorvane::hypercasual::ui
