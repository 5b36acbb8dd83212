#pragma once
// Shows the window of each phase of the game shell: the HUD at ReadyToBegin, the level-completed
// window at LevelCompleted and the level-failed window at LevelFailed (IsPlaying and InTransition
// show nothing). It reacts to every setting of the phase, changed or not, and does not wait for the
// shows. A game overrides the three hooks to show other windows.
//
// The boot attaches it before the shell's start-up load begins, so its listener comes before any
// other on the phase (the HUD's, added at the HUD's first show) and it sees every phase change.
#include <string_view>

#include "game/shell/HyperCasualGamePhase.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {
class IHyperCasualGame;
}
namespace vantor::core {
class IWindowsManager;
}

namespace qorvane::hypercasual {

class BaseGameScenario : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.BaseGameScenario";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<BaseGameScenario>& record);

    // The windows module to show through; the App's when unset.
    vantor::core::IWindowsManager* windowsManager = nullptr;

    // Follows the game's phase from now on (a second call moves to the new game).
    void Init(core::IHyperCasualGame* game);
    core::IHyperCasualGame* Game() const { return game; }

protected:
    virtual void OnLevelCompleted();
    virtual void OnLevelFailed();
    virtual void OnReadyToBegin();

    void OnDestroy() override;
    vantor::core::IWindowsManager* Windows() const;

private:
    void HandleGamePhaseChanged(core::HyperCasualGamePhase phase);
    void StopListening();

    core::IHyperCasualGame* game = nullptr;
    platform::SubscriptionToken phaseToken = 0;
    bool gameIsComponent = false;
    platform::Ref<platform::Component> gameComponent;
};

}  // namespace qorvane::hypercasual
