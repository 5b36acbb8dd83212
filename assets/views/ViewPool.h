#pragma once
// The pool of views: made only through Create, which also puts it in the process-wide list of
// pools (in creation order; emptied only by DisposeAllPools). The view factory makes one per view
// link and steps every active item of every listed pool once per frame.
//
// Items are made by the pool's instance maker, passed once through Init and ReturnToPool, and then
// handed out last returned first. No pool shrinks.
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
    std::vector<IView*> ActiveItems() const override { return activeItems; }
    bool IsActive(const IView* view) const override;
    void Dispose() override;
    void Forget(IView* view) override;
    ~ViewPool() override;

private:
    explicit ViewPool(InstanceMaker maker) : createInstanceHandler(std::move(maker)) {}
    IView* MakeInstance();

    InstanceMaker createInstanceHandler;
    std::vector<IView*> poolStack;
    // In the order taken.
    std::vector<IView*> activeItems;
};

}  // namespace vantor::core
