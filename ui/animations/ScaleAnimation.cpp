/*
 * Runs a one-shot scale routine and reports its end through a promise. Animate starts the routine
 * and returns the promise, which the routine resolves.
 */
#include "ui/animations/ScaleAnimation.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"

namespace vantor::core {

IPromisePtr<> ScaleAnimation::Animate() {
    auto promise = Promise<>::Create();
    // The routine runs on this object, so the object is activated before the start.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    platform::StartRoutine(*this, ScaleRoutine(platform::Ref<ScaleAnimation>(this), promise));
    return promise;
}

platform::Routine ScaleAnimation::ScaleRoutine(platform::Ref<ScaleAnimation> self, PromisePtr<> promise) {
    float t = 0;
    while (true) {
        ScaleAnimation* animation = self.Get();
        // If the component is gone, the routine ends without resolving the promise.
        if (!animation) co_return;
        if (t >= 1.0f) {
            promise->Resolve();
            co_return;
        }
        animation->transform().SetLocalScale(animation->startScale * animation->customAnimation.curve.Evaluate(t));
        const float dt = animation->unscaledTime ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime();
        // With a duration of 0.5 and frames of 0.125 s, the scale is written at t = 0, 0.25, 0.5
        // and 0.75, and the promise resolves one frame later.
        t += dt / animation->customAnimation.duration;
        co_await platform::NextFrame{};
    }
}

void ScaleAnimation::Describe(platform::json::RecordBuilder<ScaleAnimation>& record) {
    record.Base<platform::Component>().Field("unscaledTime", &ScaleAnimation::unscaledTime);
}

}  // namespace vantor::core
