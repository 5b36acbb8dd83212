#pragma once
// The pool of views (and of any IPooled item). Made only through Create, which also lists it in the
// process-wide registry (creation order; emptied only by DisposeAllPools, which the App runs when it
// is destroyed).
//
// Items are made by the factory callback: Init(pool), then moved to the idle items through their
// own ReturnToPool before they are first taken. Idle items go out last returned first; taken items
// are kept in a collection that has no promised order. Pool also offers the view factory's pool
// contract (IViewPool) over the same items.
//
// Walks over the taken items (ForEachActiveItem, GetActiveItems) go over a snapshot, so a handler
// may take or return items meanwhile.
//
// Taking, returning and asking whether an item is taken cost the same however many items are taken:
// each taken item knows its slot in the take-order list, a return empties the slot, and the emptied
// slots are swept (order kept) once they outnumber the taken items.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/views/IViewPool.h"
#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "ui/pools/IPool.h"

namespace vantor::core {

class Pool final : public IPool, public IViewPool {
public:
    using CreateInstanceHandler = std::function<std::shared_ptr<IPooled>()>;

    static std::shared_ptr<Pool> Create(CreateInstanceHandler createInstanceHandler);
    static int PoolsCount();
    // Throws IndexOutOfRangeException outside 0 .. PoolsCount - 1.
    static std::shared_ptr<Pool> GetPool(int i);
    // Disposes every registered pool in registry order (a failing pool is logged at error level and
    // the walk goes on), then empties the registry.
    static void DisposeAllPools();
    // Makes the App's unload dispose every registered pool (after whatever it disposed before).
    static void InstallIntoApp();
    // Makes the view factory create its pools here (one pool per view link, listed in this
    // registry) and step and dispose the pools of this registry. A made view that is not a pooled
    // component is destroyed again and the pool gives nothing (logged).
    static void InstallIntoViewFactory();
    // Tests: forgets every registered pool without disposing anything.
    static void ResetRegistryForTests();

    // A shared handle to a component item (the component's own allocation), for factory callbacks.
    template <typename T>
    static std::shared_ptr<IPooled> Share(T* component) {
        if (!component || !component->gameObject()) return nullptr;
        return std::shared_ptr<IPooled>(component->gameObject()->SharedComponent(component), component);
    }

    IPooled* Take();
    // Take() as T. An item that is not a T is given back to the pool (an error is logged) and null
    // is returned, so nothing stays taken.
    template <typename T>
    T* Take() {
        return IPool::Take<T>();
    }

    // The taken items at this moment.
    void ForEachActiveItem(const std::function<void(IPooled*)>& handler) const;
    // Every taken item as T; throws InvalidCastException at the first that is not a T.
    template <typename T>
    std::vector<T*> GetActiveItems() const {
        std::vector<T*> out;
        for (const auto& item : activeItems) {
            if (!item) continue;
            T* t = dynamic_cast<T*>(item.get());
            if (!t)
                throw platform::InvalidCastException("Cannot cast pooled item to " + ShortName<T>());
            out.push_back(t);
        }
        return out;
    }
    int ActiveCount() const { return static_cast<int>(taken.size()); }

    // IPool
    int CurrentCapacity() const override { return static_cast<int>(poolStack.size()); }
    void Return(IPooled* pooledObject) override;
    void WarmUp(int capacity) override;
    IPromisePtr<> WarmUpAsync(int capacity) override;
    void ReturnAll() override;
    // Disposes the idle items (a throwing item is skipped silently); taken items stay.
    void Dispose() override;
    // Forgets an item that is being destroyed: out of the taken items, and out of the idle ones too
    // (a destroyed item must never be handed out again).
    void Dispose(IPooled* pooled) override;

    // IViewPool
    IView* TakeView() override;
    void Return(IView* view) override;
    std::vector<IView*> ActiveItems() const override;
    bool IsActive(const IView* view) const override;
    // Steps every view taken when the call began that is still taken at its turn, in take order; each
    // test is a set lookup, so a frame costs the same per view however many are taken.
    void ProcessActiveItems(float deltaTime) override;

protected:
    IPooled* TakeMatching(Matcher matches, const std::string& typeName) override;

private:
    explicit Pool(CreateInstanceHandler handler) : createInstanceHandler(std::move(handler)) {}
    bool AddInstanceToPool();
    bool IsTaken(const IPooled* item) const;
    void AddTaken(std::shared_ptr<IPooled> item);
    // Out of the taken items; the item's slot is emptied and swept later.
    std::shared_ptr<IPooled> RemoveTaken(const IPooled* item);
    void SweepEmptySlots();
    std::vector<std::shared_ptr<IPooled>> TakenSnapshot() const;

    CreateInstanceHandler createInstanceHandler;
    std::vector<std::shared_ptr<IPooled>> poolStack;
    std::vector<std::shared_ptr<IPooled>> activeItems;  // take order; an empty slot is a returned item
    std::unordered_map<const IPooled*, size_t> taken;   // each taken item's slot in activeItems
    size_t emptySlots = 0;
    std::vector<std::shared_ptr<IPooled>> buffer;

    static std::vector<std::shared_ptr<Pool>>& pools();
};

}  // namespace vantor::core
