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

IView* ViewPool::MakeInstance() {
    IView* view = createInstanceHandler ? createInstanceHandler() : nullptr;
    if (!view) return nullptr;
    view->Init(*this);
    // A new item starts idle.
    activeItems.push_back(view);
    view->ReturnToPool();
    if (IsActive(view)) Return(view);
    return view;
}

IView* ViewPool::TakeView() {
    if (poolStack.empty() && !MakeInstance()) return nullptr;
    IView* view = poolStack.back();
    poolStack.pop_back();
    activeItems.push_back(view);
    view->TakeFromPool();
    return view;
}

void ViewPool::Return(IView* view) {
    auto it = std::find(activeItems.begin(), activeItems.end(), view);
    if (it == activeItems.end()) return;  // not taken: already idle or not ours
    activeItems.erase(it);
    poolStack.push_back(view);
}

void ViewPool::WarmUp(int capacity) {
    for (int i = 0; i < capacity; ++i)
        if (!MakeInstance()) break;
}

void ViewPool::ReturnAll() {
    auto taken = activeItems;
    for (IView* view : taken) view->ReturnToPool();
    // Items whose ReturnToPool did not come back are returned here.
    for (IView* view : taken) Return(view);
}

bool ViewPool::IsActive(const IView* view) const {
    return std::find(activeItems.begin(), activeItems.end(), view) != activeItems.end();
}

void ViewPool::Forget(IView* view) {
    std::erase(activeItems, view);
    std::erase(poolStack, view);
}

ViewPool::~ViewPool() {
    for (IView* view : poolStack) view->DetachFromPool();
    for (IView* view : activeItems) view->DetachFromPool();
}

void ViewPool::Dispose() {
    std::vector<IView*> all = poolStack;
    all.insert(all.end(), activeItems.begin(), activeItems.end());
    poolStack.clear();
    activeItems.clear();
    for (IView* view : all) view->DetachFromPool();
    for (IView* view : all)
        if (platform::GameObject* root = view->GetRoot()) platform::Object::Destroy(root);
}

}  // namespace vantor::core
