/*
 * Turns each wait into a promise and a routine that settles it. A public wait method packs its
 * arguments and a new promise into a small struct, and StartNew queues the start. Update drains
 * that queue on the main thread, where the Run overload for the struct awaits the engine and ends
 * in Complete. The action queue and the OnUpdate list have a mutex each because other threads may
 * add to them. activeCoroutines has no lock, so it must be touched on the main thread only.
 */
#include "kernel/timer/CoroutineTimer.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"

namespace vantor::core {

// Makes room up front, so that the map need not rehash until more than 64 waits run at once.
CoroutineTimer::CoroutineTimer() { activeCoroutines.reserve(ACTIVE_COROUTINES_CAPACITY); }

CoroutineTimer* CoroutineTimer::Create() {
    auto* object = platform::GameObject::Create("Timer");
    auto* timer = object->AddComponent<CoroutineTimer>();
    object->world().scenes().DontDestroyOnLoad(object);
    return timer;
}

void CoroutineTimer::Unload() {
    platform::GameObject* object = gameObject();
    if (!object || destroyed()) return;
    // Deactivating stops every routine on the object at once; destruction follows at frame end.
    object->SetActive(false);
    BehaviourModule::Unload();
}

// Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
// remove a later handler.
platform::SubscriptionToken CoroutineTimer::AddOnUpdate(Action handler) {
    std::lock_guard guard(onUpdateLock);
    const platform::SubscriptionToken token = nextOnUpdateToken++;
    onUpdate.emplace_back(token, std::move(handler));
    return token;
}

// Gives false for an unknown or already removed token. The other handlers keep their order.
bool CoroutineTimer::RemoveOnUpdate(platform::SubscriptionToken token) {
    std::lock_guard guard(onUpdateLock);
    for (auto it = onUpdate.begin(); it != onUpdate.end(); ++it) {
        if (it->first == token) {
            onUpdate.erase(it);
            return true;
        }
    }
    return false;
}

// Calls copies of the handlers with the lock released, so a handler may add or remove handlers
// without deadlocking on the non-recursive mutex. Changes made during the calls count from the
// next frame: a handler removed by an earlier one still runs this time.
void CoroutineTimer::RaiseOnUpdate() {
    std::vector<Action> handlers;
    {
        std::lock_guard guard(onUpdateLock);
        handlers.reserve(onUpdate.size());
        for (auto& entry : onUpdate) handlers.push_back(entry.second);
    }
    for (auto& handler : handlers)
        if (handler) handler();
}

void CoroutineTimer::EnqueueForMainThread(Action action) {
    std::lock_guard guard(actionQueueLock);
    actionQueue.push_back(std::move(action));
}

int CoroutineTimer::QueuedCount() const {
    std::lock_guard guard(actionQueueLock);
    return static_cast<int>(actionQueue.size());
}

void CoroutineTimer::Update() {
    RaiseOnUpdate();
    while (true) {
        Action action;
        {
            std::lock_guard guard(actionQueueLock);
            if (actionQueue.empty()) break;
            // Taken out before it runs, so an action that throws is not run again at the next
            // step.
            action = std::move(actionQueue.front());
            actionQueue.pop_front();
        }
        // A throw leaves this step here; the actions behind stay queued for the next one.
        if (action) action();
    }
}

// The Id is read now because the queued start lists the handle under it. Run takes the struct by
// value, which keeps the arguments in the routine's own frame after the queued lambda is gone.
template <typename TRoutine>
IPromisePtr<> CoroutineTimer::StartNew(TRoutine routine, PromisePtr<> promise) {
    const int id = promise->Id();
    EnqueueForMainThread([this, id, routine = std::move(routine)] {
        // StartRoutine runs the first step at once, so Complete may be called before there is an
        // entry to erase. WaitForAll with no actions does this; storing its handle afterwards
        // would leave an entry that nothing removes.
        platform::RoutineHandle handle = platform::StartRoutine(*this, Run(this, routine));
        // A wait that ended inside its first step (a condition already true, no actions) is done.
        if (handle.IsRunning()) activeCoroutines[id] = handle;
    });
    return promise;
}

// Since the entry goes first, a callback that calls Cancel on this promise gets false. Erasing an
// Id that is not listed does nothing.
void CoroutineTimer::Complete(const PromisePtr<>& promise) {
    activeCoroutines.erase(promise->Id());
    promise->Resolve();
}

// The seconds count from the routine's first step inside Update, not from this call.
IPromisePtr<> CoroutineTimer::WaitFor(float seconds) {
    auto promise = Promise<>::Create();
    return StartNew(WaitForCoroutine{seconds, promise}, promise);
}

IPromisePtr<> CoroutineTimer::WaitForAll(std::vector<Action> actions) {
    auto promise = Promise<>::Create();
    return StartNew(WaitForAllCoroutine{std::move(actions), promise}, promise);
}

IPromisePtr<> CoroutineTimer::WaitForUnscaled(float seconds) {
    auto promise = Promise<>::Create();
    return StartNew(WaitForUnscaledCoroutine{seconds, promise}, promise);
}

IPromisePtr<> CoroutineTimer::WaitForNextFrame() {
    auto promise = Promise<>::Create();
    return StartNew(WaitForNextFrameCoroutine{promise}, promise);
}

IPromisePtr<> CoroutineTimer::WaitForFixedUpdate() {
    auto promise = Promise<>::Create();
    return StartNew(WaitForFixedUpdateCoroutine{promise}, promise);
}

IPromisePtr<> CoroutineTimer::WaitUntil(Callback<bool()> condition) {
    auto promise = Promise<>::Create();
    return StartNew(WaitUntilCoroutine{std::move(condition), promise}, promise);
}

IPromisePtr<> CoroutineTimer::Evaluate(float duration, Callback<void(float)> callback) {
    auto promise = Promise<>::Create();
    return StartNew(EvaluateCoroutine{duration, std::move(callback), promise}, promise);
}

bool CoroutineTimer::Cancel(const IPromisePtr<>& promise) {
    if (!promise) return false;
    auto it = activeCoroutines.find(promise->Id());
    if (it == activeCoroutines.end()) return false;
    // Moved out of the map first, because erasing the entry destroys the handle stored there.
    platform::RoutineHandle handle = std::move(it->second);
    activeCoroutines.erase(it);
    // Stopped at once, so that a cancelled wait can no longer resolve later in this frame.
    handle.Stop();
    return true;
}

// Needs no routine and leaves no entry in activeCoroutines, so Cancel cannot find this promise and
// returns false.
IPromisePtr<> CoroutineTimer::WaitForMainThread() {
    auto promise = Promise<>::Create();
    EnqueueForMainThread([promise] { promise->Resolve(); });
    return promise;
}

platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitForCoroutine routine) {
    co_await platform::WaitForSeconds(routine.seconds);
    timer->Complete(routine.promise);
}

platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitForUnscaledCoroutine routine) {
    co_await platform::WaitForSecondsRealtime(routine.seconds);
    timer->Complete(routine.promise);
}

platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitForNextFrameCoroutine routine) {
    co_await platform::WaitForEndOfFrame{};
    timer->Complete(routine.promise);
}

platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitForFixedUpdateCoroutine routine) {
    co_await platform::WaitForFixedUpdate{};
    timer->Complete(routine.promise);
}

// A condition that is true at the first check ends the wait without suspending. A condition that
// throws skips Complete, and the promise stays pending.
platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitUntilCoroutine routine) {
    while (!routine.condition()) co_await platform::NextFrame{};
    timer->Complete(routine.promise);
}

// Three actions report 1/3, 2/3 and 1 on successive frames, and the promise resolves on the
// fourth. An empty list skips the loop, so the division by count is not reached with 0.
platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, WaitForAllCoroutine routine) {
    routine.count = static_cast<int>(routine.actions.size());
    routine.i = 0;
    for (const Action& action : routine.actions) {
        action();
        routine.i += 1;
        routine.promise->ReportProgress(static_cast<float>(routine.i) / static_cast<float>(routine.count));
        co_await platform::NextFrame{};
    }
    timer->Complete(routine.promise);
}

platform::Routine CoroutineTimer::Run(CoroutineTimer* timer, EvaluateCoroutine routine) {
    routine.time = 0.0f;
    routine.callback(0.0f);
    routine.time += platform::Time::deltaTime() / routine.duration;
    co_await platform::NextFrame{};
    while (routine.time <= 1.0f) {
        routine.callback(routine.time);
        routine.time += platform::Time::deltaTime() / routine.duration;
        co_await platform::NextFrame{};
    }
    routine.callback(1.0f);
    timer->Complete(routine.promise);
}

void CoroutineTimer::Describe(platform::json::RecordBuilder<CoroutineTimer>& record) {
    record.Base<BehaviourModule>()
        .Interface<ITimer>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
