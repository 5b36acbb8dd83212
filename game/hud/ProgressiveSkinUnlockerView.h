#pragma once
// The bar of the progressive skin unlocker on the level-completed window. Each time it is enabled
// it animates from the progress before the last level to the progress now; with a full bar it
// reveals the skin and offers to take it (paid through the collection's supplier) or to decline
// it (the skin becomes visible in the selector and the queue moves on either way).
//
// Without the unlocker module, or with every skin unlocked, it hides its root and shows the
// elements it otherwise hides while a skin is revealed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Routine.h"
#include "ui/adapters/GenericAnimation.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/ProgressBar.h"

namespace qorvane::core {
class IProgressiveSkinUnlocker;
}

namespace qorvane::hypercasual::ui {

class ProgressiveSkinUnlockerView : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.ProgressiveSkinUnlockerView";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    platform::Ref<platform::GameObject> root;
    std::vector<platform::Ref<platform::GameObject>> disableElementsWhenSkinRevealed;
    float delay = 0.5f;
    float loseSkinAppearButtonDelay = 0.5f;
    std::vector<vantor::core::ProgressBar> skinBars;
    vantor::core::GenericImage visibleSkinIcon;
    vantor::core::GenericImage hiddenSkinIcon;
    vantor::core::GenericImage skinIconBar;
    vantor::core::GenericAnimation revealAnimation;
    vantor::core::GenericAnimation unlockAnimation;
    vantor::core::GenericButton getSkinButton;
    vantor::core::GenericButton loseSkinButton;
    platform::AnimationCurve loseCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    vantor::core::GenericText percentageText;
    float barAnimationDuration = 0.5f;

    void OnGetSkinClick();
    void OnLoseSkinClick();
    // The bars at v, and the percentage "{0}%" (v x 100 rounded half to even; empty at 100).
    void SetBars(float v);
    static std::string PercentageText(float v);

    static void Describe(platform::json::RecordBuilder<ProgressiveSkinUnlockerView>& record);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    platform::Routine AnimateBars(float from, float to);
    platform::Routine ShowLoseButtonLater();
    platform::Routine Shrink();
    void SetRevealedElements(bool active);
    void OnSkinTaken(core::IProgressiveSkinUnlocker& unlocker);

    platform::RoutineHandle barRoutine;
    platform::RoutineHandle loseButtonRoutine;
    platform::RoutineHandle shrinkRoutine;
};

}  // namespace qorvane::hypercasual::ui
