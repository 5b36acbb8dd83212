/*
 * Settles value-less promises, runs or forwards to what was registered on them, and recycles them
 * through a pool. Registration appends to one list while the promise is Pending and acts at once
 * when it is settled. Resolve and Reject walk that list once, and a chained promise in last place
 * is handed back to a loop instead of being settled by recursion. A generation number stops a walk
 * whose promise was re-armed by a callback, and a walk depth delays the return to the pool until
 * no walk uses the list.
 */
#include "kernel/promises/Promise.h"

#include <mutex>
#include <utility>

#include "kernel/dispatcher/Dispatcher.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace vantor::core {

namespace {

// The pool object is constinit in the header, so it can be used during static initialisation,
// whatever the order of the source files.
detail::PromisePool<Promise<>>& Pool() { return detail::valuelessPool.value; }

// The thread that runs static initialisation is the promises' home thread.
[[maybe_unused]] const bool homeClaimed = detail::OnPromiseHomeThread();

}  // namespace

// Room for two entries covers a Then with both callbacks, which takes two, without growing the
// list.
Promise<void>::Promise() : id(detail::NextPromiseId()) { actions.reserve(ACTIONS_CAPACITY); }

// Each call adds eight more, whatever the pool already holds. The number is no upper limit, since
// Create constructs another promise whenever the pool is empty.
void Promise<void>::Init() {
    for (int i = 0; i < POOL_CAPACITY; ++i) Pool().Add(new Promise());
}

Promise<>* Promise<void>::Construct() { return new Promise(); }

IPromisePtr<> Promise<void>::Resolved() {
    // The handle is allocated once and never deleted, so the shared promise keeps an owner and
    // does not return to the pool.
    static PromiseHandle<Promise>* resolvedPromise = new PromiseHandle<Promise>(Create());
    auto& promise = *resolvedPromise;
    if (promise->state != PromiseState::Resolved) promise->Resolve();
    return promise;
}

IPromisePtr<> Promise<void>::Rejected(std::exception_ptr exception) {
    auto promise = Create();
    // Rejected on the calling thread before returning, so a Catch added by the caller runs
    // immediately.
    promise->Reject(std::move(exception), false);
    return promise;
}

// An empty list answers the shared resolved promise, and `progress` is then never called.
IPromisePtr<> Promise<void>::All(const std::vector<IPromisePtr<>>& promises, ProgressAction progress) {
    return AllOf(promises, std::move(progress));
}

IPromisePtr<> Promise<void>::Race(const std::vector<IPromisePtr<>>& promises) { return RaceOf(promises); }

// The state changes before any callback runs, so a Done registered from inside a callback runs at
// once instead of joining the list being walked.
inline PromiseHandle<Promise<>> Promise<void>::ResolveWalk() {
    state = PromiseState::Resolved;
    SettleScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        Entry& entry = actions[i];
        const std::uint16_t kinds = entry.kinds;
        if (!(kinds & detail::EntryKind::OnDone)) continue;
        // Taken out before the call: a callback may dispose of this promise or register on it.
        entry.kinds = 0;
        PromiseHandle<Promise> forward = std::move(entry.forward);
        if (kinds & detail::EntryKind::CallsDone) {
            Action action = Action::Adopt(entry.call);
            if (action) action();
        }
        if (!forward) continue;
        if (kinds & detail::EntryKind::Counting)
            forward->CountInput();
        else if (kinds & detail::EntryKind::IfPending) {
            // Race: the first input to settle wins, and later ones find the combined promise
            // settled and pass without an error log.
            if (forward->state == PromiseState::Pending) forward->Resolve();
        } else if (!Unobserved(forward)) {
            // Only the last entry may be deferred: settling an earlier one after the walk would
            // put its callbacks behind those of later entries.
            if (detail::IsLastEntry(actions, i) && walk.Current()) return forward;
            forward->Resolve();
        }
    }
    return nullptr;
}

void Promise<void>::Resolve() {
    if (state != PromiseState::Pending) {
        platform::Log::Error(platform::Format("Trying to resolve promise with state: {0}", state));
        return;
    }
    // The walk may end by giving this promise back to the pool, so from here on only `next` is
    // touched.
    PromiseHandle<Promise> next = ResolveWalk();
    // The links of a chain, one after the other: each walk answers the next link to settle.
    while (next) {
        // Checked again for each link, because a callback or another holder may already have
        // settled it. That is logged and ends the chain.
        if (next->state != PromiseState::Pending) {
            platform::Log::Error(platform::Format("Trying to resolve promise with state: {0}", next->state));
            return;
        }
        next = next->ResolveWalk();
    }
}

void Promise<void>::ResolveOnMainThread() {
    // The Pending check happens when the dispatcher runs the call, so a promise settled in the
    // meantime only logs an error.
    Dispatcher::RunOnMainThread([self = detail::PromisePin<Promise>(this)] { self->Resolve(); });
}

void Promise<void>::Reject(std::exception_ptr exception_, bool waitForMainThread) {
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
        // The posted call passes false, so it rejects directly instead of posting again.
        Dispatcher::RunOnMainThread(
            [self = detail::PromisePin<Promise>(this), e = std::move(exception_)] { self->Reject(e, false); });
        return;
    }
    if (state != PromiseState::Pending) {
        platform::Log::Error(platform::Format("Trying to reject promise with state: {0}", state));
        return;
    }
    // Stored before the walk, since the callbacks and forwarded promises are given this member.
    exception = std::move(exception_);
    std::exception_ptr failure;
    PromiseHandle<Promise> next = RejectWalk(failure);
    while (next) {
        if (next->state != PromiseState::Pending) {
            platform::Log::Error(platform::Format("Trying to reject promise with state: {0}", next->state));
            return;
        }
        // Moving empties `failure`; the next walk fills it again only when it answers another
        // promise.
        next->exception = std::move(failure);
        next = next->RejectWalk(failure);
    }
}

// Mirrors ResolveWalk for failures. Entries without OnFail, such as a plain Done, are passed over
// and dropped when the walk's scope ends.
PromiseHandle<Promise<>> Promise<void>::RejectWalk(std::exception_ptr& failure) {
    state = PromiseState::Rejected;
    SettleScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        Entry& entry = actions[i];
        const std::uint16_t kinds = entry.kinds;
        if (!(kinds & detail::EntryKind::OnFail)) continue;
        entry.kinds = 0;
        // A Then with both callbacks stores its derived promise in the success entry just before
        // this one. This walk skips that entry for lack of OnFail, so the handle is still there to
        // take.
        PromiseHandle<Promise> forward =
            std::move((kinds & detail::EntryKind::FailThroughPrevious) ? actions[i - 1].forward : entry.forward);
        if (kinds & detail::EntryKind::CallsFail) {
            FailAction action = FailAction::Adopt(entry.call);
            if (action) action(exception);
        } else if (kinds & detail::EntryKind::AlwaysOnFail) {
            // An Always callback takes no argument, so it must be adopted as an Action; reading it
            // as a FailAction would call it with the wrong signature.
            Action action = Action::Adopt(entry.call);
            if (action) action();
        }
        if (!forward) continue;
        if (kinds & (detail::EntryKind::Counting | detail::EntryKind::IfPending)) {
            if (forward->state == PromiseState::Pending) forward->Reject(exception);
        } else if (!Unobserved(forward)) {
            if (detail::IsLastEntry(actions, i) && walk.Current()) {
                // Copied out before the scope ends, because a reclaim waiting for the end of the
                // walk clears `exception`.
                failure = exception;
                return forward;
            }
            forward->Reject(exception);
        }
    }
    return nullptr;
}

void Promise<void>::ReportProgress(float value) {
    if (state != PromiseState::Pending) {
        // With a colon, unlike the typed promise's message: the two texts differ on purpose.
        platform::Log::Error(platform::Format("Trying to report progress on promise with state: {0}", state));
        return;
    }
    // Kept even with no listeners: Progress, Then and Channel pass it on when called after the
    // promise has resolved.
    progress = value;
    ProgressScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        const std::uint16_t kinds = actions[i].kinds;
        if (!(kinds & detail::EntryKind::OnProgress)) continue;
        // Copies: the entry stays registered for later reports.
        ProgressAction action =
            (kinds & detail::EntryKind::CallsProgress) ? ProgressAction::CopyOf(actions[i].call) : ProgressAction();
        // A second handle keeps the derived promise alive if the callback settles or disposes of
        // this one, which empties the list.
        PromiseHandle<Promise> forward = actions[i].forward;
        if (action) action(value);
        if (forward) forward->ReportProgress(value);
    }
}

Promise<>& Promise<void>::Done(Action action) {
    switch (state) {
        case PromiseState::Pending:
            detail::Append(actions, detail::EntryKind::OnDone | detail::EntryKind::CallsDone, std::move(action));
            break;
        case PromiseState::Resolved:
            if (action) action();
            break;
        case PromiseState::Rejected: break;
    }
    return *this;
}

// On a resolved promise the callback hears the last reported value, not 1: after
// ReportProgress(0.4) and Resolve it gets 0.4, and with no report it gets 0.
Promise<>& Promise<void>::Progress(ProgressAction action) {
    switch (state) {
        case PromiseState::Pending:
            detail::Append(actions, detail::EntryKind::OnProgress | detail::EntryKind::CallsProgress,
                           std::move(action));
            break;
        case PromiseState::Resolved:
            if (action) action(progress);
            break;
        case PromiseState::Rejected: break;
    }
    return *this;
}

Promise<>& Promise<void>::Catch(FailAction action) {
    switch (state) {
        case PromiseState::Pending:
            detail::Append(actions, detail::EntryKind::OnFail | detail::EntryKind::CallsFail, std::move(action));
            break;
        case PromiseState::Resolved: break;
        case PromiseState::Rejected:
            if (action) action(exception);
            break;
    }
    return *this;
}

Promise<>& Promise<void>::Always(Action action) {
    if (state == PromiseState::Pending) {
        // CallsDone marks the callback for the resolve walk and AlwaysOnFail for the reject walk.
        // Whichever walk comes takes the entry, so the callback runs once.
        constexpr std::uint16_t kinds = detail::EntryKind::OnDone | detail::EntryKind::OnFail |
                                        detail::EntryKind::AlwaysOnFail | detail::EntryKind::CallsDone;
        detail::Append(actions, kinds, std::move(action));
    } else if (action) {
        action();
    }
    return *this;
}

IPromisePtr<> Promise<void>::Then(Action onSuccess, FailAction onError) {
    auto p = Create();
    if (state == PromiseState::Pending) [[likely]]
        detail::AddThen(actions, std::move(onSuccess), std::move(onError), PromiseHandle<Promise>(p));
    else
        ThenSettled(*p, onSuccess, onError);
    return p;
}

void Promise<void>::ThenSettled(Promise& derived, Action& onSuccess, FailAction& onError) {
    if (state == PromiseState::Resolved) {
        // Progress goes first, while `derived` is still Pending; after Resolve the report would be
        // refused with an error log.
        derived.ReportProgress(progress);
        if (onSuccess) onSuccess();
        derived.Resolve();
    } else {
        if (onError) onError(exception);
        derived.Reject(exception);
    }
}

Promise<>& Promise<void>::Channel(PromiseHandle<Promise> otherPromise) {
    switch (state) {
        case PromiseState::Pending:
            // A null handle is accepted here too: the walks skip an entry that has nothing to
            // forward to.
            detail::Append(actions, detail::EntryKind::Forwarding, std::move(otherPromise));
            break;
        case PromiseState::Resolved:
            if (otherPromise) {
                otherPromise->ReportProgress(progress);
                otherPromise->Resolve();
            }
            break;
        case PromiseState::Rejected:
            if (otherPromise) otherPromise->Reject(exception);
            break;
    }
    return *this;
}

// Inputs that are already settled count immediately: with two of three inputs resolved beforehand,
// the progress callback hears 1/3 and 2/3 before All returns.
void Promise<void>::Combine(std::uint16_t kinds, const PromiseHandle<Promise>& combined) {
    switch (state) {
        case PromiseState::Pending: detail::Append(actions, kinds, PromiseHandle<Promise>(combined)); break;
        case PromiseState::Resolved:
            if (kinds & detail::EntryKind::Counting)
                combined->CountInput();
            else if (combined->state == PromiseState::Pending)
                combined->Resolve();
            break;
        case PromiseState::Rejected:
            if (combined->state == PromiseState::Pending) combined->Reject(exception);
            break;
    }
}

void Promise<void>::CountInput() {
    ++countDone;
    // The share is reported before resolving, so with four inputs the callback hears 0.25, 0.5,
    // 0.75 and 1, and only then do Done callbacks run. The total is not zero here, as AllOf
    // returns early for an empty list.
    if (countProgress) countProgress(static_cast<float>(countDone) / static_cast<float>(countTotal));
    // A failed input never counts, and the Pending check keeps a combined promise that was settled
    // some other way from being resolved again.
    if (countDone >= countTotal && state == PromiseState::Pending) Resolve();
}

void Promise<void>::ClearCallbacks() noexcept {
    // Entries leave their list before they are destroyed: destroying a callback may release other
    // promises, or even register on this one, and must not meet a half-cleared list. The lists
    // keep their room for the next use.
    detail::DrainList(actions);
}

inline void Promise<void>::Rearm() noexcept {
    // Raised first, so a walk in progress stops at its next check and its scope leaves callbacks
    // registered after the reset alone.
    ++generation;
    progress = 0.0f;
    ClearCallbacks();
    state = PromiseState::Pending;
    if (exception) exception = nullptr;
}

void Promise<void>::Dispose() { Rearm(); }

inline void Promise<void>::Reclaim() noexcept {
    // After a settle walk nothing is left to drop: the promise only goes back to its pool.
    if (!actions.empty() || exception || countProgress) [[unlikely]]
        return ReclaimHolding();
    reclaimPending = false;
    ++generation;
    progress = 0.0f;
    state = PromiseState::Pending;
    countDone = 0;
    countTotal = 0;
    // Must stay last: once in the pool, the promise can be handed out again by Create.
    Pool().Give(this);
}

// Clears what the short path in Reclaim assumes is absent. The combined-progress callback is
// dropped here because Rearm leaves it in place.
void Promise<void>::ReclaimHolding() noexcept {
    reclaimPending = false;
    Rearm();
    countDone = 0;
    countTotal = 0;
    countProgress = nullptr;
    Pool().Give(this);
}

void Promise<void>::OnLastHandle() noexcept {
    // Losing the last handle is not enough by itself: the promise moves on only when `keep`
    // reports that nothing else holds it.
    if (keep.ReleaseOwners()) OnUnkept();
}

void Promise<void>::ReclaimAfterWalk() noexcept { Reclaim(); }

void Promise<void>::OnUnkept() noexcept {
    // Reclaiming now would let a callback's Create receive this promise while its list is still
    // being walked. The outermost walk's scope sees the flag and reclaims afterwards.
    if (walkDepth > 0) {
        reclaimPending = true;
        return;
    }
    Reclaim();
}

int Promise<void>::PoolCount() { return Pool().Count(); }

void Promise<void>::ClearPool() {
    // Deletes idle promises only; those still held are not in the pool and return to it later.
    for (Promise* promise : Pool().TakeAll()) delete promise;
}

}  // namespace vantor::core
