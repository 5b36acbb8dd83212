/*
 * Hides an object on enable and brings it back through a timer callback, with both saved fields
 * described at the end.
 */
#include "ui/animations/AppearDelay.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core {

void AppearDelay::OnEnable() {
    // Hiding comes before the timer lookup, so the object is also hidden when no timer is found.
    objectToAppear.SetActive(false);
    ITimer* timer = AppLookups::Timer();
    if (!timer) {
        platform::Log::Error("AppearDelay needs the timer");
        return;
    }
    // The callback can outlive this component, so it captures a Ref and checks it instead of using
    // a raw pointer.
    platform::Ref<AppearDelay> self(this);
    timer->WaitForUnscaled(delay)->Done([self] {
        AppearDelay* appear = self.Get();
        if (!appear) return;
        // Activated first, so that the animation starts on an active object.
        appear->objectToAppear.SetActive(true);
        appear->objectToAppear.Animate();
    });
}

void AppearDelay::Describe(platform::json::RecordBuilder<AppearDelay>& record) {
    record.Base<platform::Component>()
        .Field("delay", &AppearDelay::delay)
        .Field("objectToAppear", &AppearDelay::objectToAppear, WriteTargetField<GenericAnimation>,
               ReadTargetField<GenericAnimation>);
}

}  // namespace vantor::core
