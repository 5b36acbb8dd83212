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
    // order, each walk picking the entries of its kind.
    struct Entry {
        std::uint8_t kinds = 0;
        ActionOf<T> done;                  // Done, Always (called with the empty value on rejection), Then
        FailAction fail;                   // Catch, the failure side of Then
        ProgressAction progress;           // Progress
        PromisePtr<> then;                 // settled after the callback
        PromiseHandle<Promise> channel;    // settled with the value

        Entry(std::uint8_t k, ActionOf<T>&& a) noexcept : kinds(k), done(std::move(a)) {}
        Entry(std::uint8_t k, FailAction&& a) noexcept : kinds(k), fail(std::move(a)) {}
        Entry(std::uint8_t k, ProgressAction&& a) noexcept : kinds(k), progress(std::move(a)) {}
        // Then: the success and failure callbacks, then the derived promise.
        Entry(ActionOf<T>&& onSuccess, FailAction&& onError, PromisePtr<>&& p) noexcept
            : kinds(detail::EntryKind::Forwarding),
              done(std::move(onSuccess)),
              fail(std::move(onError)),
              then(std::move(p)) {}
        // Channel.
        explicit Entry(PromiseHandle<Promise>&& other) noexcept
            : kinds(detail::EntryKind::Forwarding), channel(std::move(other)) {}
        // All and Race: forwards into the combined promise.
        Entry(std::uint8_t k, PromisePtr<>&& p) noexcept : kinds(k), then(std::move(p)) {}
        Entry(std::uint8_t k, PromiseHandle<Promise>&& p) noexcept : kinds(k), channel(std::move(p)) {}

        Entry(Entry&&) noexcept = default;
        Entry& operator=(Entry&&) noexcept = default;
        // Inline, so that dropping an entry the walk emptied costs no more than its Empty check.
        [[gnu::always_inline]] ~Entry() {}

        bool Empty() const noexcept { return !done && !fail && !progress && !then && !channel; }
    };

    using WalkScope = detail::PromiseWalkScope<Promise>;
    friend WalkScope;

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
    // What Dispose does (the reclaim does it inline).
    [[gnu::always_inline]] void Rearm() noexcept;
    void ClearCallbacks() noexcept;
    // All and Race (see the value-less promise): forwards this input into `combined`.
    void Combine(std::uint8_t kinds, const PromisePtr<>& combined);
    void Combine(std::uint8_t kinds, const PromiseHandle<Promise>& combined);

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
    state = PromiseState::Resolved;
    result = std::move(value);
    WalkScope walk(*this, true);
    for (std::size_t i = 0; i < actions.size() && walk.Current(); ++i) {
        Entry& entry = actions[i];
        if (!(entry.kinds & detail::EntryKind::OnDone)) continue;
        // Taken out before the call: a callback may dispose of this promise or register on it.
        const std::uint8_t kinds = entry.kinds;
        entry.kinds = 0;
        ActionOf<T> action = std::move(entry.done);
        PromisePtr<> then = std::move(entry.then);
        PromiseHandle<Promise> channel = std::move(entry.channel);
        if (action) action(result);
        if (then) {
            if (kinds & detail::EntryKind::Counting)
                then->CountInput();
            else if (kinds & detail::EntryKind::IfPending) {
                if (then->state == PromiseState::Pending) then->Resolve();
            } else if (!Promise<>::Unobserved(then))
                then->Resolve();
        }
        if (channel) {
            if (!(kinds & detail::EntryKind::IfPending) || channel->state == PromiseState::Pending)
                channel->Resolve(result, false);
        }
    }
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
    state = PromiseState::Rejected;
    WalkScope walk(*this, true);
    for (std::size_t i = 0; i < actions.size() && walk.Current(); ++i) {
        Entry& entry = actions[i];
        if (!(entry.kinds & detail::EntryKind::OnFail)) continue;
        const std::uint8_t kinds = entry.kinds;
        entry.kinds = 0;
        FailAction action = std::move(entry.fail);
        ActionOf<T> alwaysAction = (kinds & detail::EntryKind::AlwaysOnFail) ? std::move(entry.done) : ActionOf<T>();
        PromisePtr<> then = std::move(entry.then);
        PromiseHandle<Promise> channel = std::move(entry.channel);
        if (action) action(exception);
        if (alwaysAction) alwaysAction(T{});
        const bool ifPending = kinds & (detail::EntryKind::Counting | detail::EntryKind::IfPending);
        if (then) {
            if (ifPending ? then->state == PromiseState::Pending : !Promise<>::Unobserved(then))
                then->Reject(exception);
        }
        if (channel) {
            if (!ifPending || channel->state == PromiseState::Pending) channel->Reject(exception, false);
        }
    }
}

template <typename T>
void Promise<T>::ReportProgress(float value) {
    if (state != PromiseState::Pending) {
        // Without the colon of the value-less promise's message: the two texts differ on purpose.
        platform::Log::Error(platform::Format("Trying to report progress on promise with state {0}", state));
        return;
    }
    progress = value;
    WalkScope walk(*this, false);
    for (std::size_t i = 0; i < actions.size() && walk.Current(); ++i) {
        if (!(actions[i].kinds & detail::EntryKind::OnProgress)) continue;
        // Copies: the entry stays registered for later reports.
        ProgressAction action = actions[i].progress;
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
        case PromiseState::Pending: actions.emplace_back(detail::EntryKind::OnDone, std::move(action)); break;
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
        case PromiseState::Pending: actions.emplace_back(detail::EntryKind::OnProgress, std::move(action)); break;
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
        case PromiseState::Pending: actions.emplace_back(detail::EntryKind::OnFail, std::move(action)); break;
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
        constexpr std::uint8_t kinds =
            detail::EntryKind::OnDone | detail::EntryKind::OnFail | detail::EntryKind::AlwaysOnFail;
        actions.emplace_back(kinds, std::move(action));
    } else if (action) {
        action(result);
    }
    return *this;
}

template <typename T>
IPromisePtr<> Promise<T>::Then(ActionOf<T> onSuccess, FailAction onError) {
    auto p = Promise<>::Create();
    switch (state) {
        case PromiseState::Pending:
            actions.emplace_back(std::move(onSuccess), std::move(onError), PromisePtr<>(p));
            break;
        case PromiseState::Resolved:
            p->ReportProgress(progress);
            if (onSuccess) onSuccess(result);
            p->Resolve();
            break;
        case PromiseState::Rejected:
            if (onError) onError(exception);
            p->Reject(exception);
            break;
    }
    return p;
}

template <typename T>
Promise<T>& Promise<T>::Channel(PromiseHandle<Promise> otherPromise) {
    switch (state) {
        case PromiseState::Pending: actions.emplace_back(std::move(otherPromise)); break;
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
void Promise<T>::Combine(std::uint8_t kinds, const PromisePtr<>& combined) {
    switch (state) {
        case PromiseState::Pending: actions.emplace_back(kinds, PromisePtr<>(combined)); break;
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
void Promise<T>::Combine(std::uint8_t kinds, const PromiseHandle<Promise>& combined) {
    switch (state) {
        case PromiseState::Pending: actions.emplace_back(kinds, PromiseHandle<Promise>(combined)); break;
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
