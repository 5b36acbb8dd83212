#pragma once
// The timer service: every wait is a value-less promise. The timer never rejects a wait's promise:
// it resolves when the wait ends, or stays pending for good (a cancelled wait, a wait whose routine
// failed or whose timer went away).
//
// Waits may be asked for from any thread; the routine that settles a wait starts at the timer's
// next frame step (in the same frame when that step has not run yet) and everything runs on the
// main thread. Cancel is main-thread only.
#include <memory>
#include <vector>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/promises/Callback.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ITimer : public virtual IModule {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ITimer>& record);

    // OnUpdate: raised once per frame at the start of the timer's frame step. Adding and removing
    // are safe from any thread.
    virtual platform::SubscriptionToken AddOnUpdate(Action handler) = 0;
    virtual bool RemoveOnUpdate(platform::SubscriptionToken token) = 0;

    // After `seconds` of scaled game time (a time scale of 0 holds the wait).
    virtual IPromisePtr<> WaitFor(float seconds) = 0;
    // Runs the actions one per frame (the first inside the starting frame step), reports progress
    // i / count after each and resolves one frame after the last; with none, at once.
    virtual IPromisePtr<> WaitForAll(std::vector<Action> actions) = 0;
    // After `seconds` of real time, whatever the time scale.
    virtual IPromisePtr<> WaitForUnscaled(float seconds) = 0;
    // At the end of the frame in which the wait's routine starts (after drawing).
    virtual IPromisePtr<> WaitForNextFrame() = 0;
    // After the next fixed step that follows the start of the wait's routine.
    virtual IPromisePtr<> WaitForFixedUpdate() = 0;
    // Once `condition()` gives true: asked when the routine starts, then once per frame.
    virtual IPromisePtr<> WaitUntil(Callback<bool()> condition) = 0;
    // Calls `callback` every frame with the elapsed fraction of `duration` seconds of scaled time
    // (0 first, never above 1 in between), ends with callback(1) and resolves.
    virtual IPromisePtr<> Evaluate(float duration, Callback<void(float)> callback) = 0;
    // Stops the routine that would settle `promise`; the promise then stays pending for good.
    // False for null, for a promise no running wait owns (also a wait whose routine has not started
    // yet, which then still resolves) and for a wait already cancelled or finished.
    virtual bool Cancel(const IPromisePtr<>& promise) = 0;
    // Resolves on the main thread inside the timer's next frame step.
    virtual IPromisePtr<> WaitForMainThread() = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ITimer>
    : vantor::core::FixedTypeName<"Vantor.Core.ITimer", "Vantor.Core"> {};
