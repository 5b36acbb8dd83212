/*
 * Saves the curve, duration and delay; time and waitTimer are running state left out of the
 * record, so a newly loaded loop starts its curve at 0.
 */
#include "ui/animations/CustomLoopAnimation.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void CustomLoopAnimation::Describe(platform::json::RecordBuilder<CustomLoopAnimation>& record) {
    record.Base<platform::Component>()
        .Field("curve", &CustomLoopAnimation::curve)
        .Field("duration", &CustomLoopAnimation::duration)
        .Field("delay", &CustomLoopAnimation::delay);
}

}  // namespace vantor::core
