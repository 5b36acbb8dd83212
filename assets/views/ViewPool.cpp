#include "assets/views/ViewPool.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace vantor::core {

namespace {
std::vector<std::shared_ptr<ViewPool>>& Registry() {
    static auto* pools = new std::vector<std::shared_ptr<ViewPool>>();
    return *pools;
}
}  // namespace

std::shared_ptr<ViewPool> ViewPool::Create(InstanceMaker createInstanceHandler) {
    std::shared_ptr<ViewPool> pool(new ViewPool(std::move(createInstanceHandler)));
    Registry().push_back(pool);
    return pool;
}

const std::vector<std::shared_ptr<ViewPool>>& ViewPool::Pools() { return Registry(); }

void ViewPool::DisposeAllPools() {
    auto pools = std::move(Registry());
    Registry().clear();
    for (auto& pool : pools) pool->Dispose();
}

void ViewPool::AddActive(IView* view) {
    view->poolSlot = activeItems.size();
    activeItems.push_back(view);
    ++activeCount;
}

void ViewPool::RemoveActive(std::size_t slot) {
    activeItems[slot] = nullptr;
    --activeCount;
    if (walks == 0) Tidy();
}

void ViewPool::Tidy() {
    if (activeCount == 0) {
        activeItems.clear();
        return;
    }
    // Holes at the end cost nothing to drop (the last taken returned first); holes inside are
    // swept once they outnumber the taken items, so each hole costs one move at most.
    while (activeItems.back() == nullptr) activeItems.pop_back();
    if (activeItems.size() <= 2 * activeCount) return;
    std::size_t kept = 0;
    for (IView* view : activeItems) {
        if (!view) continue;
        view->poolSlot = kept;
        activeItems[kept++] = view;
    }
    activeItems.resize(kept);
}

IView* ViewPool::MakeInstance() {
    IView* view = createInstanceHandler ? createInstanceHandler() : nullptr;
    if (!view) return nullptr;
    view->Init(*this);
    // A new item starts idle.
    AddActive(view);
    view->ReturnToPool();
    Return(view);  // when its ReturnToPool did not come back
    return view;
}

IView* ViewPool::TakeView() {
    if (poolStack.empty() && !MakeInstance()) return nullptr;
    IView* view = poolStack.back();
    poolStack.pop_back();
    AddActive(view);
    view->TakeFromPool();
    return view;
}

void ViewPool::Return(IView* view) {
    if (!Holds(view)) return;  // not taken: already idle or not ours
    RemoveActive(view->poolSlot);
    poolStack.push_back(view);
}

void ViewPool::WarmUp(int capacity) {
    for (int i = 0; i < capacity; ++i)
        if (!MakeInstance()) break;
}

void ViewPool::ReturnAll() {
    Walk walk(*this);
    // The scratch list holds the taken items at their places (holes included); it is moved out
    // while in use, so a return that runs ReturnAll again gets a list of its own.
    std::vector<IView*> taken = std::move(buffer);
    taken.assign(activeItems.begin(), activeItems.end());
    for (IView* view : taken)
        if (view) view->ReturnToPool();
    // Items whose ReturnToPool did not come back are returned here (places have not moved).
    for (std::size_t slot = 0; slot < taken.size(); ++slot) {
        IView* view = taken[slot];
        if (view && slot < activeItems.size() && activeItems[slot] == view) {
            RemoveActive(slot);
            poolStack.push_back(view);
        }
    }
    taken.clear();
    buffer = std::move(taken);
}

std::vector<IView*> ViewPool::ActiveItems() const {
    std::vector<IView*> out;
    out.reserve(activeCount);
    for (IView* view : activeItems)
        if (view) out.push_back(view);
    return out;
}

void ViewPool::ProcessActiveItems(float deltaTime) {
    Walk walk(*this);
    const unsigned disposed = disposals;
    // Items taken meanwhile go after `end`; returned ones leave holes.
    const std::size_t end = activeItems.size();
    for (std::size_t slot = 0; slot < end && slot < activeItems.size() && disposed == disposals; ++slot)
        if (IView* view = activeItems[slot]) view->Process(deltaTime);
}

void ViewPool::Forget(IView* view) {
    if (Holds(view)) RemoveActive(view->poolSlot);
    std::erase(poolStack, view);
}

ViewPool::~ViewPool() {
    for (IView* view : poolStack) view->DetachFromPool();
    for (IView* view : activeItems)
        if (view) view->DetachFromPool();
}

void ViewPool::Dispose() {
    ++disposals;
    std::vector<IView*> all = std::move(poolStack);
    poolStack.clear();
    for (IView* view : activeItems)
        if (view) all.push_back(view);
    activeItems.clear();
    activeCount = 0;
    for (IView* view : all) view->DetachFromPool();
    for (IView* view : all)
        if (platform::GameObject* root = view->GetRoot()) platform::Object::Destroy(root);
}

}  // namespace vantor::core
