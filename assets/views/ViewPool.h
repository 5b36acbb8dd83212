#pragma once
// The pool of views: made only through Create, which also puts it in the process-wide list of
// pools (in creation order; emptied only by DisposeAllPools). The view factory makes one per view
// link and steps every active item of every listed pool once per frame.
//
// Items are made by the pool's instance maker, passed once through Init and ReturnToPool, and then
// handed out last returned first. No pool shrinks.
//
// Taking, returning, asking whether an item is taken and stepping one taken item cost the same
// whatever the pool's size: each taken item knows its place among the taken items, and a return
// leaves a hole there. Holes at the end go at once, the others when they outnumber the taken items
// (never while the pool walks its taken items), so the taken items stay in the order taken.
// IsActive and Return read the view they are given: pass only live views.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "assets/views/IViewPool.h"

namespace vantor::core {

class ViewPool : public IViewPool {
public:
    using InstanceMaker = std::function<IView*()>;

    static std::shared_ptr<ViewPool> Create(InstanceMaker createInstanceHandler);
    static const std::vector<std::shared_ptr<ViewPool>>& Pools();
    // Disposes every listed pool and empties the list (the App's unload; tests between cases).
    static void DisposeAllPools();

    int CurrentCapacity() const override { return static_cast<int>(poolStack.size()); }
    IView* TakeView() override;
    void Return(IView* view) override;
    void WarmUp(int capacity) override;
    void ReturnAll() override;
    std::vector<IView*> ActiveItems() const override;
    bool IsActive(const IView* view) const override { return Holds(view); }
    void ProcessActiveItems(float deltaTime) override;
    void Dispose() override;
    void Forget(IView* view) override;
    ~ViewPool() override;

private:
    explicit ViewPool(InstanceMaker maker) : createInstanceHandler(std::move(maker)) {}
    IView* MakeInstance();
    bool Holds(const IView* view) const {
        return view && view->poolSlot < activeItems.size() && activeItems[view->poolSlot] == view;
    }
    void AddActive(IView* view);
    // Leaves a hole at the taken item's place `slot`.
    void RemoveActive(std::size_t slot);
    // Drops the holes, when no walk runs and they are worth it.
    void Tidy();

    // While one lives, places of taken items do not move and holes stay.
    struct Walk {
        explicit Walk(ViewPool& walked) : pool(walked) { ++pool.walks; }
        ~Walk() {
            if (--pool.walks == 0) pool.Tidy();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ViewPool& pool;
    };

    InstanceMaker createInstanceHandler;
    std::vector<IView*> poolStack;
    // In the order taken, with a null where an item was returned.
    std::vector<IView*> activeItems;
    std::size_t activeCount = 0;
    int walks = 0;
    // Counts Dispose calls, so that a walk stops when the pool is emptied under it.
    unsigned disposals = 0;
    // Scratch list of ReturnAll, kept for its room.
    std::vector<IView*> buffer;
};

}  // namespace vantor::core
