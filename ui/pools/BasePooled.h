#pragma once
// The base of pooled plain records. Taking marks it active and runs OnTakenFromPool; returning marks
// it inactive, gives it back to its pool and runs OnReturnedToPool. The hooks and Dispose do nothing
// here; a record that holds resources overrides them.
#include "ui/pools/IPool.h"

namespace vantor::core {

class BasePooled : public IPooled {
public:
    void Init(IPool& owner) override { this->pool = PoolRef(owner); }
    void TakeFromPool() override {
        active = true;
        OnTakenFromPool();
    }
    void ReturnToPool() override {
        active = false;
        if (IPool* p = pool.Get()) p->Return(this);
        OnReturnedToPool();
    }
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return active; }
    void SetActive(bool value) override { active = value; }
    void Dispose() override {}

protected:
    virtual void OnTakenFromPool() {}
    virtual void OnReturnedToPool() {}

    bool active = false;
    PoolRef pool;
};

}  // namespace vantor::core
