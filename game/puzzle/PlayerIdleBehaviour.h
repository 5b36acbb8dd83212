#pragma once
// The standing piece's idle look: a shine swept over an overlay's texture, then a small bounce,
// once every repeatRate seconds. A slide hides the shine and restarts the cycle.
#include <algorithm>

#include "platform/anim/AnimationCurve.h"
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/render/Renderer.h"

namespace platform {
class Renderer;
}

namespace tessary::core {

class PlayerIdleBehaviour : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Tessary.Core.PlayerIdleBehaviour";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PlayerIdleBehaviour>& record);

    float repeatRate = 2;
    float startShineValue = 0, endShineValue = 0;
    bool xShineOffset = false;
    float duration = 1;
    platform::Ref<platform::Renderer> shiny;
    platform::AnimationCurve scaleCurve;
    float bounceDuration = 0.15f;

    // Every frame while the piece stands.
    void Shine(float deltaTime);
    // Every frame of a slide.
    void ResetShine();
    // Starts the idle bounce (unscaled time).
    void BounceRoutine();

    float textureOffset() const { return textureOffset_; }
    float timerOfShine() const { return timerOfShine_; }
    bool bouncing() const { return bounceTime_ >= 0; }

    void Update() override;  // advances the bounce

private:
    void ShowShiny(bool value);
    float textureOffset_ = 0;
    float timerOfShine_ = 0;
    float bounceTime_ = -1;  // < 0: no bounce running
};

}  // namespace tessary::core
