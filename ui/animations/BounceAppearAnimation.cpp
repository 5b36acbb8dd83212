/*
 * Saves both curves and the canvas reference; with a null canvas, ProcessShowing and ProcessHiding
 * skip the alpha and still set the scale.
 */
#include "ui/animations/BounceAppearAnimation.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void BounceAppearAnimation::Describe(platform::json::RecordBuilder<BounceAppearAnimation>& record) {
    record.Base<platform::Component>()
        .Field("showCurve", &BounceAppearAnimation::showCurve)
        .Field("hideCurve", &BounceAppearAnimation::hideCurve)
        .Field("canvas", &BounceAppearAnimation::canvas);
}

}  // namespace vantor::core
