/*
 * Turns a pool warm-up into a list of small actions, one per item, and hands the list to the App's
 * timer.
 */
#include "ui/pools/PoolWarmUp.h"

#include <vector>

#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Errors.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core::detail {

IPromisePtr<> WarmUpOverFrames(std::weak_ptr<void> alive, std::function<void()> createOne, int count) {
    ITimer* timer = AppLookups::Timer();
    if (!timer)
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(
            "Cannot warm up a pool over frames: the timer is not ready"));
    std::vector<Action> actions;
    // A count of 0 or less leaves the list empty, and the timer still gets it.
    for (int i = 0; i < count; ++i)
        actions.emplace_back([alive, createOne] {
            // Checked when the action runs, not when it is queued.
            if (!alive.expired()) createOne();
        });
    return timer->WaitForAll(std::move(actions));
}

}  // namespace vantor::core::detail
