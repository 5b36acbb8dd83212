#pragma once
// The contract of a pool: idle items on a stack (the item returned last is handed out first) and
// a collection of taken items. A pool grows by one item when asked while none is idle, warms up
// only by the count a caller passes, and never shrinks.
//
// Pools are held by std::shared_ptr: items keep a weak reference to their pool, so an item whose
// pool is gone no longer reaches it.
#include <memory>
#include <string>

#include "kernel/promises/IPromise.h"
#include "ui/pools/IPooled.h"
#include "ui/pools/ShortName.h"

namespace vantor::core {

class IPool : public std::enable_shared_from_this<IPool> {
public:
    virtual ~IPool() = default;
    // The number of idle items.
    virtual int CurrentCapacity() const = 0;
    // Hands out an item as T. What a pool does with an item that is not a T differs per pool.
    template <typename T>
    T* Take() {
        return dynamic_cast<T*>(TakeMatching([](IPooled* item) { return dynamic_cast<T*>(item) != nullptr; },
                                             ShortName<T>()));
    }
    virtual void Return(IPooled* pooledObject) = 0;
    // Creates `capacity` items now (none for 0 or less).
    virtual void WarmUp(int capacity) = 0;
    // Creates the same items, one per frame, through the App's timer.
    virtual IPromisePtr<> WarmUpAsync(int capacity) = 0;
    // Returns every taken item.
    virtual void ReturnAll() = 0;
    // Destroys the idle items.
    virtual void Dispose() = 0;
    // Forgets one item that is being destroyed.
    virtual void Dispose(IPooled* pooled) = 0;

protected:
    using Matcher = bool (*)(IPooled*);
    // Takes an item and checks it against `matches`; the pool decides what a mismatch does.
    virtual IPooled* TakeMatching(Matcher matches, const std::string& typeName) = 0;
};

// An item's reference to its pool: weak when the pool is held by a shared_ptr, else plain.
class PoolRef {
public:
    PoolRef() = default;
    explicit PoolRef(IPool& pool) : raw_(&pool), weak_(pool.weak_from_this()), tracked_(!weak_.expired()) {}
    IPool* Get() const {
        if (!raw_) return nullptr;
        if (tracked_ && weak_.expired()) return nullptr;
        return raw_;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    IPool* raw_ = nullptr;
    std::weak_ptr<IPool> weak_;
    bool tracked_ = false;
};

}  // namespace vantor::core
