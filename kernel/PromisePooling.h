#pragma once
// Pieces shared by the pools of every promise kind: the one Id counter, the room that each pooled
// promise keeps for the control block of the shared_ptr that hands it out, and the walk guard that
// defers a reclaim while the promise is still running its own callbacks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/base/Errors.h"

namespace vantor::core::detail {

// The lock of a promise pool. It guards a push or a pop on a vector, so a waiter spins (yielding
// after a while) instead of sleeping; taking a free lock is one atomic exchange and giving it back
// one release store, where a mutex costs two atomic read-modify-writes.
class PoolLock {
public:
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

// One counter for every promise kind; taken at construction and at every reclaim.
inline std::atomic<int>& PromiseAutoId() {
    static std::atomic<int> autoId{0};
    return autoId;
}
inline int NextPromiseId() { return PromiseAutoId().fetch_add(1, std::memory_order_relaxed); }

// Memory for one shared_ptr control block, kept inside the pooled object so that handing the
// object out again allocates nothing. When the previous block is still alive (a weak_ptr outlived
// the last owner) the next block comes from the heap instead.
struct ControlBlockSlot {
    static constexpr std::size_t Size = 64;
    alignas(std::max_align_t) unsigned char storage[Size];
    std::atomic<bool> inUse{false};
};

template <typename T>
struct SlotAllocator {
    using value_type = T;
    ControlBlockSlot* slot = nullptr;

    explicit SlotAllocator(ControlBlockSlot* s) noexcept : slot(s) {}
    template <typename U>
    SlotAllocator(const SlotAllocator<U>& other) noexcept : slot(other.slot) {}

    T* allocate(std::size_t n) {
        if constexpr (sizeof(T) <= ControlBlockSlot::Size && alignof(T) <= alignof(std::max_align_t)) {
            // Only the one owner of an idle promise hands it out, so nobody else can take the slot
            // between the test and the store; the old block may still be giving it back.
            if (n == 1 && slot && !slot->inUse.load(std::memory_order_acquire)) {
                slot->inUse.store(true, std::memory_order_relaxed);
                return reinterpret_cast<T*>(slot->storage);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept {
        if (slot && reinterpret_cast<unsigned char*>(p) == slot->storage) {
            slot->inUse.store(false, std::memory_order_release);
            return;
        }
        ::operator delete(p);
    }
    template <typename U>
    friend bool operator==(const SlotAllocator& a, const SlotAllocator<U>& b) noexcept {
        return a.slot == b.slot;
    }
};

// Deleter of a handed-out promise: the object goes back to its pool instead of being destroyed.
template <typename P>
struct Reclaimer {
    void operator()(P* promise) const noexcept { promise->OnLastReferenceReleased(); }
};

// Wraps a pooled promise in a new owner. The promise keeps a weak reference to itself so that
// settling through the dispatcher can keep it alive until the posted call has run.
template <typename P>
std::shared_ptr<P> HandOut(P* promise) {
    std::shared_ptr<P> owner(promise, Reclaimer<P>{}, SlotAllocator<P>(&promise->controlBlock));
    promise->weakSelf = owner;
    return owner;
}

// What a callback-list entry answers to: resolution, rejection, progress reports; an Always
// entry also runs its success callback on rejection.
namespace EntryKind {
inline constexpr std::uint8_t OnDone = 1;
inline constexpr std::uint8_t OnFail = 2;
inline constexpr std::uint8_t OnProgress = 4;
inline constexpr std::uint8_t AlwaysOnFail = 8;
inline constexpr std::uint8_t Forwarding = OnDone | OnFail | OnProgress;
}  // namespace EntryKind

// Empties a callback list one entry at a time, each taken out before it is destroyed. Entries
// already emptied by a walk hold nothing and are dropped in place.
template <typename Entry>
void DrainList(std::vector<Entry>& list) noexcept {
    while (!list.empty()) {
        if (list.back().Empty()) {
            list.pop_back();
            continue;
        }
        Entry entry = std::move(list.back());
        list.pop_back();
    }
}

// The combinators refuse a list holding an empty promise pointer before registering anything.
template <typename P>
void RequireNoNullPromise(const std::vector<std::shared_ptr<P>>& promises) {
    for (const auto& p : promises)
        if (!p) throw platform::NullReferenceException("The list of promises holds a null promise");
}

}  // namespace vantor::core::detail
