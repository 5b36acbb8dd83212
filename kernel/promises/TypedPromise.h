#pragma once
// The promise that settles with a value, Promise<T>. It follows the value-less promise's rules;
// besides, every rejection writes its failure to the engine log, Resolve and Reject can hand over
// to the main thread, Then answers a value-less promise, and each T has a pool of its own (one lock
// guards the side lists through which other threads give promises back).
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kernel/dispatcher/Dispatcher.h"
#include "kernel/promises/IPromise.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/PromiseLock.h"
#include "kernel/promises/PromisePooling.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace vantor::core {

template <typename T>
class Promise final : public IPromise<T> {
public:
    static constexpr int POOL_CAPACITY = 8;
    static constexpr int ACTIONS_CAPACITY = 2;

    static PromiseHandle<Promise> Create();
    // A new promise, already resolved with `result`, on every call.
    static IPromisePtr<T> Resolved(T result);
    static IPromisePtr<T> Rejected(std::exception_ptr exception);
    // Settles as the first input to settle does, with its value.
    static IPromisePtr<T> Race(const std::vector<IPromisePtr<T>>& promises);

    void Resolve(T result, bool waitForMainThread = false);
    void Reject(std::exception_ptr exception, bool waitForMainThread = false);
    void ReportProgress(float progress);

    Promise& Done(ActionOf<T> action) override;
    Promise& Progress(ProgressAction action) override;
    Promise& Catch(FailAction action) override;
    Promise& Always(ActionOf<T> action) override;
    IPromisePtr<> Then(ActionOf<T> onSuccess = nullptr, FailAction onError = nullptr) override;
    Promise& Channel(PromiseHandle<Promise> otherPromise) override;

    int Id() const override { return id; }
    PromiseState CurrentState() const override { return state; }
    const std::exception_ptr& GetException() const { return exception; }
    // The value while Resolved; the empty value of T otherwise.
    const T& Result() const { return result; }

    void Dispose();

    static int PoolCount();
    static void ClearPool();

    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;

private:
    template <typename P>
    friend PromiseHandle<P> detail::HandOut(P*) noexcept;
    template <typename>
    friend class detail::PromisePool;
    template <typename>
    friend class detail::PromisePin;
    friend class Promise<void>;

    // One registration, as for the value-less promise: every kind in one list, in registration
    // order, each walk picking the entries of its kind; one callback, read as its kind names.
    struct Entry {
        detail::CallbackCore call;         // a Done, Always (the empty value on rejection), Then, Catch or Progress
        PromisePtr<> then;                 // settled after the callback
        PromiseHandle<Promise> channel;    // settled with the value
        std::uint16_t kinds = 0;

        Entry(std::uint16_t k, detail::CallbackCore&& c) noexcept : call(std::move(c)), kinds(k) {}
        // Then: a callback, then the derived promise.
        Entry(std::uint16_t k, detail::CallbackCore&& c, PromisePtr<>&& p) noexcept
            : call(std::move(c)), then(std::move(p)), kinds(k) {}
        // All and Race: forwards into the combined promise.
        Entry(std::uint16_t k, PromisePtr<>&& p) noexcept : then(std::move(p)), kinds(k) {}
        // Channel, and Race over typed promises.
        Entry(std::uint16_t k, PromiseHandle<Promise>&& p) noexcept : channel(std::move(p)), kinds(k) {}

        Entry(Entry&&) noexcept = default;
        Entry& operator=(Entry&&) noexcept = default;
        // Inline, so that dropping an entry the walk emptied costs no more than its Empty check.
        [[gnu::always_inline]] ~Entry() {}

        bool Empty() const noexcept { return !call && !then && !channel; }
    };

    using SettleScope = detail::PromiseWalkScope<Promise, true>;
    using ProgressScope = detail::PromiseWalkScope<Promise, false>;
    friend SettleScope;
    friend ProgressScope;

    // Made before any dynamic initialisation and never destroyed.
    static detail::PromisePool<Promise>& Pool() noexcept { return pool.value; }
    static constinit inline detail::Immortal<detail::PromisePool<Promise>> pool{PromiseLock::Locker()};

    Promise() : id(detail::NextPromiseId()) { actions.reserve(ACTIONS_CAPACITY); }
    ~Promise() override = default;
    // A promise for an empty pool (rare once warm: kept out of Create's inlined path).
    [[gnu::noinline]] static Promise* Construct() { return new Promise(); }

    // The handle calls this directly (the class is final), and so does a base handle through the table.
    friend class IBasePromise;
    [[gnu::noinline]] void OnLastHandle() noexcept override {
        if (keep.ReleaseOwners()) OnUnkept();
    }
    void OnUnkept() noexcept {
        if (walkDepth > 0) {
            reclaimPending = true;
            return;
        }
        Reclaim();
    }
    [[gnu::always_inline]] void Reclaim() noexcept;
    [[gnu::noinline]] void ReclaimAfterWalk() noexcept { Reclaim(); }
    // Then on a settled promise: the callback at once, and `derived` settled the same way.
    [[gnu::noinline]] void ThenSettled(Promise<>& derived, ActionOf<T>& onSuccess, FailAction& onError);
    // The reclaim of a promise that still holds callbacks or a failure.
    [[gnu::noinline]] void ReclaimHolding() noexcept;
    // What Dispose does (the reclaim does it inline).
    [[gnu::always_inline]] void Rearm() noexcept;
    void ClearCallbacks() noexcept;
    // The settle walks; a Then entry that is last in the list hands its derived promise back, to
    // be settled once the walk is over (see the value-less promise).
    [[gnu::always_inline]] PromisePtr<> ResolveWalk();
    PromisePtr<> RejectWalk(std::exception_ptr& failure);
    // All and Race (see the value-less promise): forwards this input into `combined`.
    void Combine(std::uint16_t kinds, const PromisePtr<>& combined);
    void Combine(std::uint16_t kinds, const PromiseHandle<Promise>& combined);

    std::vector<Entry> actions;
    PromiseState state = PromiseState::Pending;
    std::exception_ptr exception;
    T result{};
    float progress = 0.0f;
    int id;

    int walkDepth = 0;
    bool reclaimPending = false;
    std::uint32_t generation = 0;
    detail::KeepCount keep;
};

template <typename T>
inline PromisePtr<T> Promise<T>::Create() {
    Promise* promise = Pool().Take();
    if (!promise) [[unlikely]]
        promise = Construct();
    return detail::HandOut(promise);
}

template <typename T>
IPromisePtr<T> Promise<T>::Resolved(T value) {
    auto promise = Create();
    promise->Resolve(std::move(value), false);
    return promise;
}

template <typename T>
IPromisePtr<T> Promise<T>::Rejected(std::exception_ptr e) {
    auto promise = Create();
    promise->Reject(std::move(e), false);
    return promise;
}

template <typename T>
IPromisePtr<T> Promise<T>::Race(const std::vector<IPromisePtr<T>>& promises) {
    detail::RequireNoNullPromise(promises);
    auto outcome = Create();
    for (const auto& input : promises) {
        if (typeid(*input) == typeid(Promise)) {
            static_cast<Promise&>(*input).Combine(
                detail::EntryKind::OnDone | detail::EntryKind::OnFail | detail::EntryKind::IfPending, outcome);
            continue;
        }
        // Another implementation of the promise contract: through its public calls.
        input
            ->Then([outcome](const T& value) {
                if (outcome->state == PromiseState::Pending) outcome->Resolve(value);
            })
            ->Catch([outcome](const std::exception_ptr& e) {
                if (outcome->state == PromiseState::Pending) outcome->Reject(e);
            });
    }
    return outcome;
}

template <typename T>
void Promise<T>::Resolve(T value, bool waitForMainThread) {
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
        Dispatcher::RunOnMainThread([self = detail::PromisePin<Promise>(this), v = std::move(value)]() mutable {
            self->Resolve(std::move(v), false);
        });
        return;
    }
    if (state != PromiseState::Pending) {
        platform::Log::Error(platform::Format("Trying to resolve promise with state: {0}", state));
        return;
    }
    result = std::move(value);
    if (PromisePtr<> next = ResolveWalk()) next->Resolve();
}

template <typename T>
inline PromisePtr<> Promise<T>::ResolveWalk() {
    state = PromiseState::Resolved;
    SettleScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        Entry& entry = actions[i];
        const std::uint16_t kinds = entry.kinds;
        if (!(kinds & detail::EntryKind::OnDone)) continue;
        // Taken out before the call: a callback may dispose of this promise or register on it.
        entry.kinds = 0;
        PromisePtr<> then = std::move(entry.then);
        PromiseHandle<Promise> channel = std::move(entry.channel);
        if (kinds & detail::EntryKind::CallsDone) {
            ActionOf<T> action = ActionOf<T>::Adopt(entry.call);
            if (action) action(result);
        }
        if (then) {
            if (kinds & detail::EntryKind::Counting)
                then->CountInput();
            else if (kinds & detail::EntryKind::IfPending) {
                if (then->state == PromiseState::Pending) then->Resolve();
            } else if (!Promise<>::Unobserved(then)) {
                if (detail::IsLastEntry(actions, i) && walk.Current()) return then;
                then->Resolve();
            }
        }
        if (channel) {
            if (!(kinds & detail::EntryKind::IfPending) || channel->state == PromiseState::Pending)
                channel->Resolve(result, false);
        }
    }
    return nullptr;
}

template <typename T>
void Promise<T>::Reject(std::exception_ptr e, bool waitForMainThread) {
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
        Dispatcher::RunOnMainThread(
            [self = detail::PromisePin<Promise>(this), e = std::move(e)] { self->Reject(e, false); });
        return;
    }
    if (state != PromiseState::Pending) {
        platform::Log::Error(platform::Format("Trying to reject promise with state: {0}", state));
        return;
    }
    platform::Log::Exception(e);
    exception = std::move(e);
    std::exception_ptr failure;
    if (PromisePtr<> next = RejectWalk(failure)) next->Reject(std::move(failure));
}

template <typename T>
PromisePtr<> Promise<T>::RejectWalk(std::exception_ptr& failure) {
    state = PromiseState::Rejected;
    SettleScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        Entry& entry = actions[i];
        const std::uint16_t kinds = entry.kinds;
        if (!(kinds & detail::EntryKind::OnFail)) continue;
        entry.kinds = 0;
        PromisePtr<> then =
            std::move((kinds & detail::EntryKind::FailThroughPrevious) ? actions[i - 1].then : entry.then);
        PromiseHandle<Promise> channel = std::move(entry.channel);
        if (kinds & detail::EntryKind::CallsFail) {
            FailAction action = FailAction::Adopt(entry.call);
            if (action) action(exception);
        } else if (kinds & detail::EntryKind::AlwaysOnFail) {
            ActionOf<T> action = ActionOf<T>::Adopt(entry.call);
            if (action) action(T{});
        }
        const bool ifPending = kinds & (detail::EntryKind::Counting | detail::EntryKind::IfPending);
        if (then) {
            if (ifPending ? then->state == PromiseState::Pending : !Promise<>::Unobserved(then)) {
                if (!ifPending && detail::IsLastEntry(actions, i) && walk.Current()) {
                    failure = exception;
                    return then;
                }
                then->Reject(exception);
            }
        }
        if (channel) {
            if (!ifPending || channel->state == PromiseState::Pending) channel->Reject(exception, false);
        }
    }
    return nullptr;
}

template <typename T>
void Promise<T>::ReportProgress(float value) {
    if (state != PromiseState::Pending) {
        // Without the colon of the value-less promise's message: the two texts differ on purpose.
        platform::Log::Error(platform::Format("Trying to report progress on promise with state {0}", state));
        return;
    }
    progress = value;
    ProgressScope walk(*this);
    for (std::size_t i = 0; detail::HasEntry(actions, i) && walk.Current(); ++i) {
        const std::uint16_t kinds = actions[i].kinds;
        if (!(kinds & detail::EntryKind::OnProgress)) continue;
        // Copies: the entry stays registered for later reports.
        ProgressAction action =
            (kinds & detail::EntryKind::CallsProgress) ? ProgressAction::CopyOf(actions[i].call) : ProgressAction();
        PromisePtr<> then = actions[i].then;
        PromiseHandle<Promise> channel = actions[i].channel;
        if (action) action(value);
        if (then) then->ReportProgress(value);
        if (channel) channel->ReportProgress(value);
    }
}

template <typename T>
Promise<T>& Promise<T>::Done(ActionOf<T> action) {
    switch (state) {
        case PromiseState::Pending:
            detail::Append(actions, detail::EntryKind::OnDone | detail::EntryKind::CallsDone, std::move(action));
            break;
        case PromiseState::Resolved:
            if (action) action(result);
            break;
        case PromiseState::Rejected: break;
    }
    return *this;
}

template <typename T>
Promise<T>& Promise<T>::Progress(ProgressAction action) {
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

template <typename T>
Promise<T>& Promise<T>::Catch(FailAction action) {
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

template <typename T>
Promise<T>& Promise<T>::Always(ActionOf<T> action) {
    if (state == PromiseState::Pending) {
        constexpr std::uint16_t kinds = detail::EntryKind::OnDone | detail::EntryKind::OnFail |
                                        detail::EntryKind::AlwaysOnFail | detail::EntryKind::CallsDone;
        detail::Append(actions, kinds, std::move(action));
    } else if (action) {
        action(result);
    }
    return *this;
}

template <typename T>
IPromisePtr<> Promise<T>::Then(ActionOf<T> onSuccess, FailAction onError) {
    auto p = Promise<>::Create();
    if (state == PromiseState::Pending) [[likely]]
        detail::AddThen(actions, std::move(onSuccess), std::move(onError), PromisePtr<>(p));
    else
        ThenSettled(*p, onSuccess, onError);
    return p;
}

template <typename T>
void Promise<T>::ThenSettled(Promise<>& derived, ActionOf<T>& onSuccess, FailAction& onError) {
    if (state == PromiseState::Resolved) {
        derived.ReportProgress(progress);
        if (onSuccess) onSuccess(result);
        derived.Resolve();
    } else {
        if (onError) onError(exception);
        derived.Reject(exception);
    }
}

template <typename T>
Promise<T>& Promise<T>::Channel(PromiseHandle<Promise> otherPromise) {
    switch (state) {
        case PromiseState::Pending:
            detail::Append(actions, detail::EntryKind::Forwarding, std::move(otherPromise));
            break;
        case PromiseState::Resolved:
            if (otherPromise) {
                otherPromise->ReportProgress(progress);
                otherPromise->Resolve(result, false);
            }
            break;
        case PromiseState::Rejected:
            if (otherPromise) otherPromise->Reject(exception, false);
            break;
    }
    return *this;
}

template <typename T>
void Promise<T>::Combine(std::uint16_t kinds, const PromisePtr<>& combined) {
    switch (state) {
        case PromiseState::Pending: detail::Append(actions, kinds, PromisePtr<>(combined)); break;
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

template <typename T>
void Promise<T>::Combine(std::uint16_t kinds, const PromiseHandle<Promise>& combined) {
    switch (state) {
        case PromiseState::Pending: detail::Append(actions, kinds, PromiseHandle<Promise>(combined)); break;
        case PromiseState::Resolved:
            if (combined->state == PromiseState::Pending) combined->Resolve(result, false);
            break;
        case PromiseState::Rejected:
            if (combined->state == PromiseState::Pending) combined->Reject(exception, false);
            break;
    }
}

template <typename T>
void Promise<T>::ClearCallbacks() noexcept {
    // Entries leave their list before they are destroyed: destroying a callback may release other
    // promises, or even register on this one, and must not meet a half-cleared list. The lists
    // keep their room for the next use.
    detail::DrainList(actions);
}

template <typename T>
void Promise<T>::Dispose() {
    Rearm();
}

template <typename T>
inline void Promise<T>::Rearm() noexcept {
    ++generation;
    progress = 0.0f;
    result = T{};
    ClearCallbacks();
    state = PromiseState::Pending;
    if (exception) exception = nullptr;
}

template <typename T>
inline void Promise<T>::Reclaim() noexcept {
    // After a settle walk nothing is left to drop: the promise only goes back to its pool.
    if (!actions.empty() || exception) [[unlikely]]
        return ReclaimHolding();
    reclaimPending = false;
    ++generation;
    progress = 0.0f;
    result = T{};
    state = PromiseState::Pending;
    Pool().Give(this);
}

template <typename T>
void Promise<T>::ReclaimHolding() noexcept {
    reclaimPending = false;
    Rearm();
    Pool().Give(this);
}

template <typename T>
int Promise<T>::PoolCount() {
    return Pool().Count();
}

template <typename T>
void Promise<T>::ClearPool() {
    for (Promise* promise : Pool().TakeAll()) delete promise;
}

}  // namespace vantor::core
