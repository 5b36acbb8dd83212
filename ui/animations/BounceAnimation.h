#pragma once
// The press-and-release bounce of a button, with its click sound. Both halves run through the
// App's routine service, so they go on when the button's object is disabled, and in real time.
// A release while the press is still running does not stop it: both write the scale until the
// press is over, and the bounce-back, started later and as long, ends at the resting scale.
#include <string_view>
#include <memory>

#include "assets/links/AudioClipLink.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/runtime/Routine.h"

namespace vantor::sound {
class ISoundManager;
}

namespace vantor::core {

class BounceAnimation : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.BounceAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BounceAnimation>& record);
    float animationDuration = 0.15f;
    float scaleDownPercent = 0.9f;
    std::shared_ptr<AudioClipLink> clickSound = std::make_shared<AudioClipLink>("Sounds/button_click");

    void Awake() override;
    void Press();
    void Release();
    void Click();

    platform::Vector3 StartScale() const { return startScale; }
    bool Clicked() const { return clicked; }

private:
    static platform::Routine PressRoutine(platform::Ref<BounceAnimation> self);
    static platform::Routine BounceBackRoutine(platform::Ref<BounceAnimation> self);

    platform::RoutineHandle currentAnimation;
    bool clicked = false;
    platform::Vector3 startScale = platform::Vector3::one();
    std::weak_ptr<vantor::sound::ISoundManager> soundManager;
};

}  // namespace vantor::core
