#pragma once
// The value-less promise, Promise<> (Promise<void>). It settles once, runs its callbacks
// synchronously in registration order on the settling thread, and is pooled: a promise that nobody
// holds any more is reset, takes a new Id and goes back to the pool, from which Create hands it out.
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "kernel/promises/IPromise.h"
#include "kernel/promises/PromisePooling.h"

namespace vantor::core {

namespace detail {

// Runs while a promise walks one of its callback lists. At the end of a settle walk the lists are
// dropped (a settled promise never walks them again), unless a Dispose re-armed the promise
// meanwhile; a reclaim asked for during the walk happens once the outermost walk is over.
template <typename P, bool Settling>
class PromiseWalkScope {
public:
    explicit PromiseWalkScope(P& p) : p_(p), generation_(p.generation) { ++p_.walkDepth; }
    ~PromiseWalkScope() {
        if (Settling && p_.generation == generation_) p_.ClearCallbacks();
        if (--p_.walkDepth == 0 && p_.reclaimPending) [[unlikely]]
            p_.ReclaimAfterWalk();
    }
    bool Current() const { return p_.generation == generation_; }

private:
    P& p_;
    std::uint32_t generation_;
};

// Registers a Then on a pending promise's list: one entry when it has one callback or none, two
// when it has both (the failure side forwarding through the success side's entry).
template <typename Entry, typename Success, typename Handle>
[[gnu::noinline]] void AddThenWithFailure(std::vector<Entry>& actions, Success&& onSuccess, FailAction&& onError,
                                          Handle&& derived) {
    if (!onSuccess) {
        actions.emplace_back(EntryKind::Forwarding | EntryKind::CallsFail, std::move(onError), std::move(derived));
        return;
    }
    if (actions.capacity() - actions.size() < 2) actions.reserve(actions.size() * 2 + 2);
    actions.emplace_back(EntryKind::OnDone | EntryKind::OnProgress | EntryKind::CallsDone, std::move(onSuccess),
                         std::move(derived));
    actions.emplace_back(EntryKind::OnFail | EntryKind::CallsFail | EntryKind::FailThroughPrevious, std::move(onError));
}
template <typename Entry, typename Success, typename Handle>
[[gnu::always_inline]] inline void AddThen(std::vector<Entry>& actions, Success&& onSuccess, FailAction&& onError,
                                           Handle&& derived) {
    if (onError) [[unlikely]]
        return AddThenWithFailure(actions, std::move(onSuccess), std::move(onError), std::move(derived));
    Append(actions, EntryKind::Forwarding | EntryKind::CallsDone, std::move(onSuccess), std::move(derived));
}

// The value type of a promise contract or class.
template <typename P>
struct PromiseValue;
template <typename T>
struct PromiseValue<IPromise<T>> {
    using type = T;
};
template <typename T>
struct PromiseValue<Promise<T>> {
    using type = T;
};

}  // namespace detail

template <>
class Promise<void> final : public IPromise<void> {
public:
    static constexpr int POOL_CAPACITY = 8;
    static constexpr int ACTIONS_CAPACITY = 2;

    // Puts POOL_CAPACITY newly constructed promises into the pool (start-up hook).
    static void Init();
    // A Pending promise, from the pool when it holds one.
    static PromiseHandle<Promise> Create();
    // The one shared resolved promise (resolved again first when somebody reset it).
    static IPromisePtr<> Resolved();
    static IPromisePtr<> Rejected(std::exception_ptr exception);

    // Resolves once every input resolved; rejects at the first failure. `progress` receives the
    // share of inputs resolved so far.
    static IPromisePtr<> All(const std::vector<IPromisePtr<>>& promises, ProgressAction progress = nullptr);
    template <typename T>
    static IPromisePtr<> All(const std::vector<IPromisePtr<T>>& promises, ProgressAction progress = nullptr);
    // Settles as the first input to settle does; with no inputs it never settles.
    static IPromisePtr<> Race(const std::vector<IPromisePtr<>>& promises);
    template <typename T>
    static IPromisePtr<> Race(const std::vector<IPromisePtr<T>>& promises);
    // All and Race over inputs of any promise kind (the value, if any, is not used).
    template <typename P>
    static IPromisePtr<> AllOf(const std::vector<PromiseHandle<P>>& promises, ProgressAction progress);
    template <typename P>
    static IPromisePtr<> RaceOf(const std::vector<PromiseHandle<P>>& promises);

    void Resolve();
    // Always posts Resolve() to the dispatcher, even on the main thread.
    void ResolveOnMainThread();
    void Reject(std::exception_ptr exception, bool waitForMainThread = false);
    void ReportProgress(float progress);

    Promise& Done(Action action) override;
    Promise& Progress(ProgressAction action) override;
    Promise& Catch(FailAction action) override;
    Promise& Always(Action action) override;
    IPromisePtr<> Then(Action onSuccess = nullptr, FailAction onError = nullptr) override;
    Promise& Channel(PromiseHandle<Promise> otherPromise) override;

    int Id() const override { return id; }
    PromiseState CurrentState() const override { return state; }
    const std::exception_ptr& GetException() const { return exception; }

    // Back to Pending with no callbacks, no failure and progress 0; keeps its Id and stays out of
    // the pool.
    void Dispose();

    // How many idle promises the pool holds; and emptying it (between test cases).
    static int PoolCount();
    static void ClearPool();

    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;

private:
    template <typename>
    friend class Promise;
    template <typename P>
    friend PromiseHandle<P> detail::HandOut(P*) noexcept;
    template <typename>
    friend class detail::PromisePool;
    template <typename>
    friend class detail::PromisePin;

    // One registration: a Done, Catch, Always or Progress callback, or the forwarding of Then or
    // Channel (with Then's callback). All kinds share one list in registration order; each walk
    // picks the entries of its kind, so the order within each kind is the order of registration.
    // The one callback is read as the signature its kind names (detail::EntryKind).
    struct Entry {
        detail::CallbackCore call;
        PromiseHandle<Promise> forward;  // settled (and told the progress) after the callback
        std::uint16_t kinds = 0;

        Entry(std::uint16_t k, detail::CallbackCore&& c) noexcept : call(std::move(c)), kinds(k) {}
        Entry(std::uint16_t k, detail::CallbackCore&& c, PromiseHandle<Promise>&& p) noexcept
            : call(std::move(c)), forward(std::move(p)), kinds(k) {}
        // All and Race: forwards into the combined promise.
        Entry(std::uint16_t k, PromiseHandle<Promise>&& p) noexcept : forward(std::move(p)), kinds(k) {}

        Entry(Entry&&) noexcept = default;
        Entry& operator=(Entry&&) noexcept = default;
        // Inline, so that dropping an entry the walk emptied costs no more than its Empty check.
        [[gnu::always_inline]] ~Entry() {}

        bool Empty() const noexcept { return !call && !forward; }
    };
    using SettleScope = detail::PromiseWalkScope<Promise, true>;
    using ProgressScope = detail::PromiseWalkScope<Promise, false>;
    friend SettleScope;
    friend ProgressScope;

    Promise();
    ~Promise() override = default;
    // A promise for an empty pool (rare once warm: kept out of Create's inlined path).
    [[gnu::noinline]] static Promise* Construct();

    // The handle calls this directly (the class is final), and so does a base handle through the table.
    friend class IBasePromise;
    [[gnu::noinline]] void OnLastHandle() noexcept override;
    void OnUnkept() noexcept;
    [[gnu::always_inline]] void Reclaim() noexcept;
    [[gnu::noinline]] void ReclaimAfterWalk() noexcept;
    // Then on a settled promise: the callback at once, and `derived` settled the same way.
    [[gnu::noinline]] void ThenSettled(Promise& derived, Action& onSuccess, FailAction& onError);
    // The reclaim of a promise that still holds callbacks, a failure or a progress callback.
    [[gnu::noinline]] void ReclaimHolding() noexcept;
    // What Dispose does (the reclaim does it inline).
    void Rearm() noexcept;
    void ClearCallbacks() noexcept;
    // One settle walk over the callbacks. A forwarding entry that is the last of the list when its
    // turn comes hands its promise back instead of settling it inside the walk: Resolve and Reject
    // settle it once this walk is over, so a chain settles link after link in one loop.
    [[gnu::always_inline]] PromiseHandle<Promise> ResolveWalk();
    // Reject's walk (the failure is set): the promise it answers settles with `failure`.
    PromiseHandle<Promise> RejectWalk(std::exception_ptr& failure);
    // All and Race: registers on this input the entry that forwards into `combined`: with Counting,
    // a resolution counts one input of All; otherwise it resolves `combined` while pending. A
    // rejection rejects `combined` while pending.
    void Combine(std::uint16_t kinds, const PromiseHandle<Promise>& combined);
    // One more input of All resolved.
    void CountInput();
    // Settling a pending promise that only the walk still holds, with no callbacks and no posted
    // settle waiting, changes nothing.
    static bool Unobserved(const PromiseHandle<Promise>& p) noexcept {
        return p.use_count() == 1 && p->actions.empty() && p->state == PromiseState::Pending && p->keep.Unpinned();
    }
    // All's inputs: a new All promise combines over any kind of promise.
    template <typename P>
    static void CombineInto(P& input, std::uint16_t kinds, const PromiseHandle<Promise>& combined);

    std::vector<Entry> actions;
    PromiseState state = PromiseState::Pending;
    std::exception_ptr exception;
    float progress = 0.0f;
    int id;

    // Walk bookkeeping: a reclaim asked for while callbacks run waits for the walk to end, and a
    // Dispose during a walk stops it (the generation changes).
    int walkDepth = 0;
    bool reclaimPending = false;
    std::uint32_t generation = 0;
    detail::KeepCount keep;

    // All: the inputs resolved so far, their number, and the progress callback that hears the share.
    int countDone = 0;
    int countTotal = 0;
    ProgressAction countProgress;
};

namespace detail {
inline constinit PoolLock valuelessPoolLock;
inline constinit Immortal<PromisePool<Promise<>>> valuelessPool{valuelessPoolLock};
}  // namespace detail

inline PromisePtr<> Promise<void>::Create() {
    Promise* promise = detail::valuelessPool.value.Take();
    if (!promise) [[unlikely]]
        promise = Construct();
    return detail::HandOut(promise);
}

template <typename P>
void Promise<void>::CombineInto(P& input, std::uint16_t kinds, const PromiseHandle<Promise>& combined) {
    using Target = Promise<typename detail::PromiseValue<P>::type>;
    if constexpr (std::is_same_v<P, Target>) {
        input.Combine(kinds, combined);
    } else if (typeid(input) == typeid(Target)) {
        static_cast<Target&>(input).Combine(kinds, combined);
    } else {
        // Another implementation of the promise contract: through its public calls.
        const bool counting = kinds & detail::EntryKind::Counting;
        input
            .Then([combined, counting](const auto&...) {
                if (counting)
                    combined->CountInput();
                else if (combined->state == PromiseState::Pending)
                    combined->Resolve();
            })
            ->Catch([combined](const std::exception_ptr& e) {
                if (combined->state == PromiseState::Pending) combined->Reject(e);
            });
    }
}

template <typename P>
IPromisePtr<> Promise<void>::AllOf(const std::vector<PromiseHandle<P>>& promises, ProgressAction progress) {
    const int total = static_cast<int>(promises.size());
    if (total == 0) return Resolved();
    detail::RequireNoNullPromise(promises);
    auto result = Create();
    result->countTotal = total;
    result->countProgress = std::move(progress);
    for (const auto& input : promises)
        CombineInto(*input, detail::EntryKind::OnDone | detail::EntryKind::OnFail | detail::EntryKind::Counting,
                    result);
    return result;
}

template <typename P>
IPromisePtr<> Promise<void>::RaceOf(const std::vector<PromiseHandle<P>>& promises) {
    detail::RequireNoNullPromise(promises);
    auto result = Create();
    for (const auto& input : promises)
        CombineInto(*input, detail::EntryKind::OnDone | detail::EntryKind::OnFail | detail::EntryKind::IfPending,
                    result);
    return result;
}

template <typename T>
IPromisePtr<> Promise<void>::All(const std::vector<IPromisePtr<T>>& promises, ProgressAction progress) {
    return AllOf(promises, std::move(progress));
}

template <typename T>
IPromisePtr<> Promise<void>::Race(const std::vector<IPromisePtr<T>>& promises) {
    return RaceOf(promises);
}

}  // namespace vantor::core

#include "kernel/promises/TypedPromise.h"
