#pragma once
// Pieces shared by the pools of every promise kind: the home thread that owns the pools and the Id
// counter, the pool itself, and the keep count that holds a promise back from its pool while a
// settle posted to the dispatcher waits.
//
// The home thread is the one that ran the program's static initialisation (the main thread), or,
// failing that, the first to use a promise. It takes promises from their pools, gives them back
// and draws Ids with plain loads and stores; any other thread goes through the pool's lock, and a
// promise it gives back waits in a side list until the home thread next takes from that pool.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "kernel/promises/PromiseHandle.h"
#include "platform/base/Errors.h"

namespace vantor::core::detail {

using vantor::core::PromiseHandle;

// The lock of a promise pool's side list. It guards a push or a pop on a vector, so a waiter spins
// (yielding after a while) instead of sleeping.
class PoolLock {
public:
    constexpr PoolLock() noexcept = default;
    void lock() noexcept {
        for (int spins = 0; flag_.exchange(true, std::memory_order_acquire); ++spins) {
            while (flag_.load(std::memory_order_relaxed)) {
                if (spins++ > 64) std::this_thread::yield();
            }
        }
    }
    void unlock() noexcept { flag_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> flag_{false};
};

enum class PromiseThread : std::uint8_t { Unknown, Home, Other };
inline thread_local PromiseThread promiseThread = PromiseThread::Unknown;
inline std::atomic<bool> promiseHomeClaimed{false};

// The first thread to ask becomes the home thread; every other thread is another.
[[gnu::noinline, gnu::cold]] inline PromiseThread ClaimPromiseThread() noexcept {
    bool expected = false;
    promiseThread =
        promiseHomeClaimed.compare_exchange_strong(expected, true) ? PromiseThread::Home : PromiseThread::Other;
    return promiseThread;
}

inline bool OnPromiseHomeThread() noexcept {
    PromiseThread t = promiseThread;
    if (t == PromiseThread::Unknown) [[unlikely]]
        t = ClaimPromiseThread();
    return t == PromiseThread::Home;
}

// One counter for every promise kind, taken at construction and at every reclaim. The home thread
// counts up from 0; a promise constructed on another thread (rare: off-thread settling goes through
// the dispatcher) takes a negative Id from a counter of its own, so the two never meet.
inline int homePromiseId = 0;
inline std::atomic<int> otherPromiseId{-1};
inline int NextPromiseId() noexcept {
    if (OnPromiseHomeThread()) return homePromiseId++;
    return otherPromiseId.fetch_sub(1, std::memory_order_relaxed);
}

// A static object that is made before any dynamic initialisation runs (constinit) and never
// destroyed: promises made or released while other statics start or end still find it, and using
// it needs no guard.
template <typename T>
union Immortal {
    template <typename... A>
    constexpr explicit Immortal(A&&... args) : value(std::forward<A>(args)...) {}
    ~Immortal() {}
    T value;
};

// The idle promises of one kind. `P` grants access to `id`. Its lists grow on first use and keep
// their room.
template <typename P>
class PromisePool {
public:
    constexpr explicit PromisePool(PoolLock& lock) noexcept : lock_(lock) {}

    // An idle promise, or nullptr when there is none.
    P* Take() {
        if (OnPromiseHomeThread()) [[likely]] {
            if (hasReturned_.load(std::memory_order_relaxed)) [[unlikely]]
                return TakeAdopting();
            if (idle_.empty()) return nullptr;
            P* p = idle_.back();
            idle_.pop_back();
            if (!p) __builtin_unreachable();  // the lists never hold a null
            return p;
        }
        return TakeOnOtherThread();
    }

    // Takes back a promise already reset; it draws its next Id here (given back on another thread,
    // again when the home thread adopts it).
    void Give(P* p) {
        if (OnPromiseHomeThread()) [[likely]] {
            p->id = homePromiseId++;
            PushIdle(p);
            return;
        }
        GiveOnOtherThread(p);
    }
    // Adds a promise as it is.
    void Add(P* p) {
        if (OnPromiseHomeThread()) [[likely]] {
            PushIdle(p);
            return;
        }
        std::lock_guard guard(lock_);
        returned_.push_back(p);
        hasReturned_.store(true, std::memory_order_release);
    }

    int Count() {
        if (OnPromiseHomeThread()) {
            Adopt();
            return static_cast<int>(idle_.size());
        }
        std::lock_guard guard(lock_);
        return static_cast<int>(returned_.size());
    }

    // Empties the pool, answering what it held.
    std::vector<P*> TakeAll() {
        std::vector<P*> all;
        if (OnPromiseHomeThread()) {
            Adopt();
            all.swap(idle_);
            idle_.reserve(all.capacity());
        } else {
            std::lock_guard guard(lock_);
            all.swap(returned_);
        }
        return all;
    }

private:
    // The idle list keeps its room: growing it is kept out of the inlined path.
    void PushIdle(P* p) {
        if (idle_.size() == idle_.capacity()) [[unlikely]]
            return GrowIdle(p);
        idle_.push_back(p);
    }
    [[gnu::noinline]] void GrowIdle(P* p) { idle_.push_back(p); }
    [[gnu::noinline]] P* TakeAdopting() {
        Adopt();
        if (idle_.empty()) return nullptr;
        P* p = idle_.back();
        idle_.pop_back();
        return p;
    }
    [[gnu::noinline]] P* TakeOnOtherThread() {
        std::lock_guard guard(lock_);
        if (returned_.empty()) return nullptr;
        P* p = returned_.back();
        returned_.pop_back();
        return p;
    }
    [[gnu::noinline]] void GiveOnOtherThread(P* p) {
        p->id = NextPromiseId();
        Add(p);
    }

    // Moves what other threads gave back into the home thread's list, each with a home Id.
    void Adopt() {
        std::lock_guard guard(lock_);
        for (P* p : returned_) {
            p->id = NextPromiseId();
            idle_.push_back(p);
        }
        returned_.clear();
        hasReturned_.store(false, std::memory_order_relaxed);
    }

    PoolLock& lock_;
    std::vector<P*> idle_;      // home thread only
    std::vector<P*> returned_;  // under lock_
    std::atomic<bool> hasReturned_{false};
};

// What keeps a handed-out promise from its pool: its handles together (bit 0) and
// each settle posted to the dispatcher that has not run yet (2 each). When the count reaches 0 the
// promise calls its OnUnkept, which reclaims it (after the walk, if one is running).
class KeepCount {
public:
    static constexpr int Owners = 1;
    static constexpr int Pin = 2;

    void HandedOut() noexcept { count_.store(Owners, std::memory_order_relaxed); }
    // True when nothing keeps the promise any more.
    bool ReleaseOwners() noexcept {
        // With no pin out, nobody can add one: a pin is made through an owner.
        if (count_.load(std::memory_order_acquire) == Owners) {
            count_.store(0, std::memory_order_relaxed);
            return true;
        }
        return count_.fetch_sub(Owners, std::memory_order_acq_rel) == Owners;
    }
    // True while no posted settle waits.
    bool Unpinned() const noexcept { return count_.load(std::memory_order_relaxed) < Pin; }
    void AddPin() noexcept { count_.fetch_add(Pin, std::memory_order_relaxed); }
    bool ReleasePin() noexcept { return count_.fetch_sub(Pin, std::memory_order_acq_rel) == Pin; }

private:
    std::atomic<int> count_{0};
};

// Keeps a promise back from its pool while a posted settle waits; copies keep it too.
template <typename P>
class PromisePin {
public:
    explicit PromisePin(P* p) noexcept : p_(p) { p_->keep.AddPin(); }
    PromisePin(const PromisePin& other) noexcept : p_(other.p_) {
        if (p_) p_->keep.AddPin();
    }
    PromisePin(PromisePin&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    PromisePin& operator=(const PromisePin&) = delete;
    PromisePin& operator=(PromisePin&&) = delete;
    ~PromisePin() {
        if (p_ && p_->keep.ReleasePin()) p_->OnUnkept();
    }
    P* operator->() const noexcept { return p_; }

private:
    P* p_;
};

// Hands a pooled promise out in its first handle.
template <typename P>
PromiseHandle<P> HandOut(P* promise) noexcept {
    promise->keep.HandedOut();
    return PromiseHandle<P>(HandOutTag{}, promise);
}

// What a callback-list entry answers to: resolution, rejection, progress reports; an Always
// entry also runs its success callback on rejection. The entries of All and Race forward only
// while their target is pending (IfPending), All's counting the resolution (Counting). An entry
// holds one callback, and its kind says which side it is (CallsDone, CallsFail, CallsProgress);
// a Then with both sides is two entries, the failure side (FailThroughPrevious) forwarding into the
// promise that the success side, the entry before it, holds.
namespace EntryKind {
inline constexpr std::uint16_t OnDone = 1;
inline constexpr std::uint16_t OnFail = 2;
inline constexpr std::uint16_t OnProgress = 4;
inline constexpr std::uint16_t AlwaysOnFail = 8;
inline constexpr std::uint16_t IfPending = 16;
inline constexpr std::uint16_t Counting = 32;
inline constexpr std::uint16_t CallsDone = 64;
inline constexpr std::uint16_t CallsFail = 128;
inline constexpr std::uint16_t CallsProgress = 256;
inline constexpr std::uint16_t FailThroughPrevious = 512;
inline constexpr std::uint16_t Forwarding = OnDone | OnFail | OnProgress;
}  // namespace EntryKind

// Whether a walk at index `i` of `list` is at an entry, and at its last one (compared as addresses:
// the list may change while the walk runs its callbacks).
template <typename Entry>
[[gnu::always_inline]] inline bool HasEntry(const std::vector<Entry>& list, std::size_t i) noexcept {
    return list.data() + i < std::to_address(list.end());
}
template <typename Entry>
[[gnu::always_inline]] inline bool IsLastEntry(const std::vector<Entry>& list, std::size_t i) noexcept {
    return list.data() + i + 1 == std::to_address(list.end());
}

// Appends an entry to a callback list; the lists keep their room, so growing one is kept out of
// the inlined path.
template <typename Entry, typename... A>
[[gnu::noinline]] void AppendGrowing(std::vector<Entry>& list, std::uint16_t kinds, A&&... args) {
    list.emplace_back(kinds, std::forward<A>(args)...);
}
template <typename Entry, typename... A>
[[gnu::always_inline]] inline void Append(std::vector<Entry>& list, std::uint16_t kinds, A&&... args) {
    if (list.size() == list.capacity()) [[unlikely]]
        return AppendGrowing(list, kinds, std::forward<A>(args)...);
    list.emplace_back(kinds, std::forward<A>(args)...);
}

// Empties a callback list one entry at a time, each taken out before it is destroyed. Entries
// already emptied by a walk hold nothing and are dropped in place (inline: after a settle walk
// that is usually the whole list).
template <typename Entry>
[[gnu::noinline]] void DrainHeldEntries(std::vector<Entry>& list) noexcept {
    while (!list.empty()) {
        if (list.back().Empty()) {
            list.pop_back();
            continue;
        }
        Entry entry = std::move(list.back());
        list.pop_back();
    }
}
template <typename Entry>
[[gnu::flatten]] inline void DrainList(std::vector<Entry>& list) noexcept {
    while (!list.empty() && list.back().Empty()) list.pop_back();
    if (!list.empty()) [[unlikely]]
        DrainHeldEntries(list);
}

// The combinators refuse a list holding an empty promise pointer before registering anything.
template <typename P>
void RequireNoNullPromise(const std::vector<PromiseHandle<P>>& promises) {
    for (const auto& p : promises)
        if (!p) throw platform::NullReferenceException("The list of promises holds a null promise");
}

}  // namespace vantor::core::detail
