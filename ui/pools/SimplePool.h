#pragma once
// A pool of plain objects of type P (an IPooled), made by a factory callback. The pool shares
// ownership of its items; taken items are listed in the order they were taken.
//
// A Return of an item that is idle already is ignored, so one item is never handed to two owners;
// any other item of type P is accepted (new items come in that way through their ReturnToPool).
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "ui/pools/IPool.h"
#include "ui/pools/PoolWarmUp.h"

namespace vantor::core {

template <typename P>
class SimplePool final : public IPool {
public:
    using InstanceHandler = std::function<std::shared_ptr<P>()>;

    // Raised with every returned item.
    platform::Event<P*> OnItemReturnedToPool;

    explicit SimplePool(InstanceHandler instanceHandler) : instanceHadnler(std::move(instanceHandler)) {}

    P* Take() { return Take<P>(); }
    // T must be the pool's own item type (or one of its bases); otherwise InvalidCastException.
    template <typename T>
    T* Take() {
        return IPool::Take<T>();
    }

    int CurrentCapacity() const override { return static_cast<int>(instances.size()); }
    int ActiveCount() const { return static_cast<int>(activeObjects.size()); }
    std::vector<P*> ActiveObjects() const {
        std::vector<P*> out;
        for (const auto& item : activeObjects) out.push_back(item.get());
        return out;
    }

    // Throws InvalidCastException for an item that is not a P.
    void Return(IPooled* pooledObject) override {
        P* item = dynamic_cast<P*>(pooledObject);
        if (!item) throw platform::InvalidCastException("Cannot return an item of another type to this pool");
        std::shared_ptr<P> owner = Find(activeObjects, item);
        if (!owner) owner = pending;
        if (std::any_of(instances.begin(), instances.end(), [item](const auto& p) { return p.get() == item; }))
            return;  // idle already
        if (!owner || owner.get() != item) owner = Share(item);
        if (!owner) {
            platform::Log::Error("An item this pool does not hold cannot be returned to it");
            return;
        }
        instances.push_back(owner);
        auto it = std::find_if(activeObjects.begin(), activeObjects.end(), [item](const auto& p) { return p.get() == item; });
        if (it != activeObjects.end()) activeObjects.erase(it);
        OnItemReturnedToPool.Raise(item);
    }

    void WarmUp(int capacity) override {
        for (int i = 0; i < capacity; ++i) Create();
    }
    IPromisePtr<> WarmUpAsync(int capacity) override {
        std::weak_ptr<IPool> weak = weak_from_this();
        return detail::WarmUpOverFrames(weak, [this, weak] {
            if (weak.lock()) Create();
        }, capacity);
    }
    // Every taken item's ReturnToPool, from the last taken to the first.
    void ReturnAll() override {
        std::vector<std::shared_ptr<P>> taken = activeObjects;
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->ReturnToPool();
    }
    // Disposes every idle item (a failure reaches the caller), then forgets the taken ones.
    void Dispose() override {
        while (!instances.empty()) {
            std::shared_ptr<P> item = std::move(instances.back());
            instances.pop_back();
            item->Dispose();
        }
        activeObjects.clear();
    }
    void Dispose(IPooled* pooled) override {
        auto it = std::find_if(activeObjects.begin(), activeObjects.end(), [pooled](const auto& p) {
            return static_cast<IPooled*>(p.get()) == pooled;
        });
        if (it != activeObjects.end()) activeObjects.erase(it);
    }

protected:
    IPooled* TakeMatching(Matcher matches, const std::string& typeName) override {
        if (instances.empty()) Create();
        if (instances.empty()) return nullptr;
        if (!matches(instances.back().get()))
            throw platform::InvalidCastException("Cannot take an item of type " + typeName + " from this pool");
        std::shared_ptr<P> item = std::move(instances.back());
        instances.pop_back();
        item->TakeFromPool();
        activeObjects.push_back(item);
        return item.get();
    }

private:
    static std::shared_ptr<P> Find(const std::vector<std::shared_ptr<P>>& list, P* item) {
        for (const auto& p : list)
            if (p.get() == item) return p;
        return nullptr;
    }
    // An item that is neither new nor listed (it came from elsewhere): shared from itself when it
    // can be; otherwise the pool could not keep it alive, and it is not taken in.
    static std::shared_ptr<P> Share(P* item) {
        if constexpr (requires { item->shared_from_this(); }) {
            if (auto s = std::dynamic_pointer_cast<P>(item->shared_from_this())) return s;
        }
        return nullptr;
    }
    void Create() {
        std::shared_ptr<P> item = instanceHadnler ? instanceHadnler() : nullptr;
        if (!item) return;
        pending = item;
        item->Init(*this);
        item->ReturnToPool();
        pending.reset();
    }

    std::vector<std::shared_ptr<P>> instances;
    InstanceHandler instanceHadnler;
    std::vector<std::shared_ptr<P>> activeObjects;
    std::shared_ptr<P> pending;  // the item being created, until its first return
};

}  // namespace vantor::core
