/*
 * Describes the one saved field of AnimateOnEnable, the animation started by OnEnable.
 */
#include "ui/animations/AnimateOnEnable.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core {

// The codec pair writes the reference of the field's target object; reading resolves that
// reference and hands the object to SetTarget.
void AnimateOnEnable::Describe(platform::json::RecordBuilder<AnimateOnEnable>& record) {
    record.Base<platform::Component>().Field("genericAnimation", &AnimateOnEnable::genericAnimation,
                                             WriteTargetField<GenericAnimation>, ReadTargetField<GenericAnimation>);
}

}  // namespace vantor::core
