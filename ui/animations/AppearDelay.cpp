#include "ui/animations/AppearDelay.h"

#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core {

void AppearDelay::OnEnable() {
    objectToAppear.SetActive(false);
    ITimer* timer = AppLookups::Timer();
    if (!timer) {
        platform::Log::Error("AppearDelay needs the timer");
        return;
    }
    platform::Ref<AppearDelay> self(this);
    timer->WaitForUnscaled(delay)->Done([self] {
        AppearDelay* appear = self.Get();
        if (!appear) return;
        appear->objectToAppear.SetActive(true);
        appear->objectToAppear.Animate();
    });
}

}  // namespace vantor::core
