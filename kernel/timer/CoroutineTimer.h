#pragma once
// The built-in timer module. It lives on a scene object of its own, kept across scene changes, and
// runs every wait as a routine on that object: when the object is deactivated or destroyed (the
// module is unloaded) the running waits stop and their promises stay pending.
//
// The frame step (Update, once per frame while the object is active; it does not wait for the App
// or for the timer's init): raise OnUpdate, then run the queued main-thread actions in order. An
// action queued while the step runs (a wait asked for by a queued action, or by another thread) is
// run in the same step. The queue's lock is held only to take one action out; the action runs
// unlocked. A throwing OnUpdate handler or action ends the step (the frame loop logs it); what is
// still queued runs at the next step.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Routine.h"

namespace vantor::core {

class CoroutineTimer : public BehaviourModule, public ITimer {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<CoroutineTimer>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr int ACTIVE_COROUTINES_CAPACITY = 64;

    CoroutineTimer();

    // Makes the timer on a new scene object named "Timer", kept across scene changes. Throws
    // InvalidOperationException when no engine world is running.
    static CoroutineTimer* Create();

    // No configuration, no dependencies and no init step of its own (the base's resolved init).
    // Unloading deactivates the object first, so that running waits stop at once and stay pending,
    // then destroys it.
    void Unload() override;

    platform::SubscriptionToken AddOnUpdate(Action handler) override;
    bool RemoveOnUpdate(platform::SubscriptionToken token) override;

    IPromisePtr<> WaitFor(float seconds) override;
    IPromisePtr<> WaitForAll(std::vector<Action> actions) override;
    IPromisePtr<> WaitForUnscaled(float seconds) override;
    IPromisePtr<> WaitForNextFrame() override;
    IPromisePtr<> WaitForFixedUpdate() override;
    IPromisePtr<> WaitUntil(Callback<bool()> condition) override;
    IPromisePtr<> Evaluate(float duration, Callback<void(float)> callback) override;
    bool Cancel(const IPromisePtr<>& promise) override;
    IPromisePtr<> WaitForMainThread() override;

    // The frame step (see above).
    void Update() override;

    // Waits whose routine runs now (finished and cancelled ones are dropped).
    int ActiveCount() const { return static_cast<int>(activeCoroutines.size()); }
    // Actions waiting for the next frame step.
    int QueuedCount() const;

private:
    struct WaitForCoroutine {
        float seconds;
        PromisePtr<> promise;
    };
    struct WaitForUnscaledCoroutine {
        float seconds;
        PromisePtr<> promise;
    };
    struct WaitForNextFrameCoroutine {
        PromisePtr<> promise;
    };
    struct WaitForFixedUpdateCoroutine {
        PromisePtr<> promise;
    };
    struct WaitUntilCoroutine {
        Callback<bool()> condition;
        PromisePtr<> promise;
    };
    struct WaitForAllCoroutine {
        std::vector<Action> actions;
        PromisePtr<> promise;
        int count = 0;
        int i = 0;
    };
    struct EvaluateCoroutine {
        float duration;
        Callback<void(float)> callback;
        PromisePtr<> promise;
        float time = 0.0f;
    };

    static platform::Routine Run(CoroutineTimer* timer, WaitForCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, WaitForUnscaledCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, WaitForNextFrameCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, WaitForFixedUpdateCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, WaitUntilCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, WaitForAllCoroutine routine);
    static platform::Routine Run(CoroutineTimer* timer, EvaluateCoroutine routine);

    // Appends to actionQueue under its lock; any thread.
    void EnqueueForMainThread(Action action);
    // Queues the start of `routine`; the started routine is listed under the promise's Id.
    template <typename TRoutine>
    IPromisePtr<> StartNew(TRoutine routine, PromisePtr<> promise);
    // A wait's routine ended: drop its entry, then resolve (callbacks may ask for new waits).
    void Complete(const PromisePtr<>& promise);
    void RaiseOnUpdate();

    std::unordered_map<int, platform::RoutineHandle> activeCoroutines;

    mutable std::mutex actionQueueLock;
    std::deque<Action> actionQueue;

    mutable std::mutex onUpdateLock;
    std::vector<std::pair<platform::SubscriptionToken, Action>> onUpdate;
    platform::SubscriptionToken nextOnUpdateToken = 1;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::CoroutineTimer>
    : vantor::core::FixedTypeName<"Vantor.Core.CoroutineTimer", "Vantor.Core"> {};
