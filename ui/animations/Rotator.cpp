/*
 * Saves only the turning speed; at the default of 360 the object makes one full turn each second.
 */
#include "ui/animations/Rotator.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void Rotator::Describe(platform::json::RecordBuilder<Rotator>& record) {
    record.Base<platform::Component>().Field("speed", &Rotator::speed);
}

}  // namespace vantor::core
