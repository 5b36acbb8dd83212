/*
 * Runs two clocks for a standing piece. Shine, called by the piece with its own frame time, moves
 * the texture offset, hides the overlay between sweeps and starts a bounce at the end of each
 * cycle. Update plays that bounce in unscaled time on this component's own transform, so a bounce
 * already begun runs on after ResetShine.
 */
#include "game/puzzle/PlayerIdleBehaviour.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Time.h"

namespace tessary::core {

void PlayerIdleBehaviour::ShowShiny(bool value) {
    if (platform::Renderer* r = shiny.Get()) r->gameObject()->SetActive(value);
}

// With duration 1 and repeatRate 2, the overlay shows for the first second, stays hidden for the
// next, and the first call past 2 s bounces and restarts the clock. Without an overlay the clock
// and the bounce still run.
void PlayerIdleBehaviour::Shine(float deltaTime) {
    timerOfShine_ += deltaTime;
    if (timerOfShine_ < duration) {
        ShowShiny(true);
        textureOffset_ = platform::Mathf::Lerp(startShineValue, endShineValue, timerOfShine_ / duration);
        if (platform::Renderer* r = shiny.Get()) {
            const platform::Vector2 offset = xShineOffset ? platform::Vector2(textureOffset_, 0)
                                                          : platform::Vector2(0, textureOffset_);
            r->material().SetTextureOffset("_BaseMap", offset);
        }
        return;
    }
    ShowShiny(false);
    if (timerOfShine_ > repeatRate) {
        BounceRoutine();
        textureOffset_ = 0;
        timerOfShine_ = 0;
    }
}

void PlayerIdleBehaviour::ResetShine() {
    textureOffset_ = 0;
    // Starts just past the sweep, so the shine does not flash up as soon as the piece stops: with
    // the defaults the clock resumes at 1.05 and the bounce comes about 0.95 s later.
    timerOfShine_ = duration + 0.05f;
    ShowShiny(false);
}

void PlayerIdleBehaviour::BounceRoutine() { bounceTime_ = 0; }

void PlayerIdleBehaviour::Update() {
    if (bounceTime_ < 0) return;
    bounceTime_ += platform::Time::unscaledDeltaTime();
    // A bounceDuration of zero would divide by zero; taking t as 1 finishes the bounce in this one
    // update.
    const float t = bounceDuration > 0 ? bounceTime_ / bounceDuration : 1.0f;
    // Capped at 1 so that a long last frame reads the curve's end, which is the scale the piece
    // then keeps.
    const float s = scaleCurve.Evaluate(std::min(t, 1.0f));
    transform().SetLocalScale(platform::Vector3(s, s, s));
    if (t >= 1.0f) bounceTime_ = -1;
}

void PlayerIdleBehaviour::Describe(platform::json::RecordBuilder<PlayerIdleBehaviour>& record) {
    record.Base<platform::Component>()
        .Field("repeatRate", &PlayerIdleBehaviour::repeatRate)
        .Field("startShineValue", &PlayerIdleBehaviour::startShineValue)
        .Field("endShineValue", &PlayerIdleBehaviour::endShineValue)
        .Field("xShineOffset", &PlayerIdleBehaviour::xShineOffset)
        .Field("duration", &PlayerIdleBehaviour::duration)
        .Field("shiny", &PlayerIdleBehaviour::shiny)
        .Field("scaleCurve", &PlayerIdleBehaviour::scaleCurve)
        .Field("bounceDuration", &PlayerIdleBehaviour::bounceDuration);
}

}  // namespace tessary::core
