#include "assets/misc/AnimationCurveCodec.h"
#include "assets/misc/CustomAnimation.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core::shareddata {

void CustomAnimation::Animate(vantor::core::ITimer& timer, std::function<void(float)> handler,
                              std::function<void()> finishHandler) const {
    auto evaluation = timer.Evaluate(duration, [curve = curve, handler = std::move(handler)](float t) {
        if (handler) handler(curve.Evaluate(t));
    });
    // The evaluation ends right after its final step (t = 1); a step that merely lands on 1 before
    // it is not the end, so the finish handler runs once.
    if (finishHandler) evaluation->Done([finishHandler = std::move(finishHandler)] { finishHandler(); });
}

void CustomAnimation::Describe(platform::json::RecordBuilder<CustomAnimation>& record) {
    record.Field("curve", &CustomAnimation::curve).Field("duration", &CustomAnimation::duration);
}

}  // namespace vantor::core::shareddata
