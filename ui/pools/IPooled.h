#pragma once
// The contract of a pooled item. An item's own ReturnToPool must give it back with
// pool.Return(this); pools also call it once on every new item to put it among the idle ones
// before its first Take.
#include <memory>

namespace vantor::core {

class IPool;

class IPooled {
public:
    virtual ~IPooled() = default;
    // Once, right after the pool has created the item.
    virtual void Init(IPool& pool) = 0;
    // Each time the item is taken.
    virtual void TakeFromPool() = 0;
    virtual void ReturnToPool() = 0;
    // The capacity figure the kind of item declares (no pool reads it).
    virtual int InitialPoolCapacity() const = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool value) = 0;
    // Destroys the item for good.
    virtual void Dispose() = 0;
};

}  // namespace vantor::core
