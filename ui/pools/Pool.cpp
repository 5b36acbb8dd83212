/*
 * Creates pooled items and moves them between an idle stack and a list of taken ones, with a map
 * from each taken item to its slot. Take pops the stack, after AddInstanceToPool has made an item
 * if it was empty; Return finds the item through the map and pushes it back. The pool shares
 * ownership of an item in either place, while Take gives callers plain pointers. The map, the list
 * and the empty-slot count must change together. The static part keeps the registry of pools and
 * connects it to the App and the view factory.
 */
#include "ui/pools/Pool.h"

#include <algorithm>

#include "assets/views/ViewPools.h"
#include "kernel/app/App.h"
#include "platform/core/Object.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "ui/pools/PoolWarmUp.h"

namespace vantor::core {

std::vector<std::shared_ptr<Pool>>& Pool::pools() {
    // Allocated once and never deleted, so the registry can still be used while other static
    // objects are being destroyed at exit.
    static auto* registry = new std::vector<std::shared_ptr<Pool>>();
    return *registry;
}

std::shared_ptr<Pool> Pool::Create(CreateInstanceHandler createInstanceHandler) {
    std::shared_ptr<Pool> pool(new Pool(std::move(createInstanceHandler)));
    pools().push_back(pool);
    return pool;
}

int Pool::PoolsCount() { return static_cast<int>(pools().size()); }

std::shared_ptr<Pool> Pool::GetPool(int i) {
    if (i < 0 || i >= PoolsCount())
        throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return pools()[static_cast<size_t>(i)];
}

void Pool::DisposeAllPools() {
    // A pool disposed here may make or list pools; walk what was registered when the call began.
    std::vector<std::shared_ptr<Pool>> registered = pools();
    for (const auto& pool : registered) {
        try {
            pool->Dispose();
        } catch (const std::exception& e) {
            platform::Log::Error(e.what());
        } catch (...) {
            platform::Log::Error("Unknown failure while disposing a pool");
        }
    }
    pools().clear();
}

void Pool::ResetRegistryForTests() { pools().clear(); }

void Pool::InstallIntoApp() {
    auto& environment = App::Environment();
    // The earlier handler is kept and chained. Installing twice just adds a second pass, which
    // finds the registry empty.
    std::function<void()> previous = environment.disposeAllPools;
    environment.disposeAllPools = [previous] {
        if (previous) previous();
        DisposeAllPools();
    };
}

void Pool::InstallIntoViewFactory() {
    ViewPools::Provider provider;
    provider.create = [](ViewPools::InstanceMaker maker) -> std::shared_ptr<IViewPool> {
        return Create([maker = std::move(maker)]() -> std::shared_ptr<IPooled> {
            IView* view = maker ? maker() : nullptr;
            if (!view) return nullptr;
            auto* component = dynamic_cast<platform::Component*>(view);
            auto* pooled = dynamic_cast<IPooled*>(view);
            if (!component || !pooled || !component->gameObject()) {
                platform::Log::Error("A view made for the view factory is not a pooled component");
                if (platform::GameObject* root = view->GetRoot()) platform::Object::Destroy(root);
                return nullptr;
            }
            // The handle shares the component's ownership but points at its IPooled side, so
            // holding the item keeps the whole component alive.
            return std::shared_ptr<IPooled>(component->gameObject()->SharedComponent(component), pooled);
        });
    };
    provider.list = [] {
        std::vector<std::shared_ptr<IViewPool>> out(pools().begin(), pools().end());
        return out;
    };
    provider.disposeAll = [] { DisposeAllPools(); };
    ViewPools::Install(std::move(provider));
}

bool Pool::AddInstanceToPool() {
    std::shared_ptr<IPooled> item = createInstanceHandler ? createInstanceHandler() : nullptr;
    if (!item) {
        platform::Log::Error("Pool factory gave no item");
        return false;
    }
    item->Init(*this);
    IPooled* made = item.get();
    // Return accepts only items listed as taken, so a new item is listed first and then reaches
    // the idle stack through its own ReturnToPool. Init has to come before that, since the item
    // needs its pool to give itself back.
    AddTaken(std::move(item));
    made->ReturnToPool();
    return true;
}

bool Pool::IsTaken(const IPooled* item) const { return taken.count(item) != 0; }

void Pool::AddTaken(std::shared_ptr<IPooled> item) {
    // The size before the push is the index the item is about to get.
    taken.emplace(item.get(), activeItems.size());
    activeItems.push_back(std::move(item));
}

std::shared_ptr<IPooled> Pool::RemoveTaken(const IPooled* item) {
    auto it = taken.find(item);
    if (it == taken.end()) return nullptr;
    std::shared_ptr<IPooled> out = std::move(activeItems[it->second]);
    taken.erase(it);
    if (taken.empty()) {
        activeItems.clear();
        emptySlots = 0;
    } else if (++emptySlots > taken.size() && emptySlots > 32) {
        // With 100 items taken, the 51st return sweeps: 51 empty slots against 49 taken. The floor
        // of 32 spares small pools from sweeping over and over.
        SweepEmptySlots();
    }
    return out;
}

void Pool::SweepEmptySlots() {
    // Walks work on snapshots, so moving slots here never disturbs one under way.
    size_t kept = 0;
    for (size_t slot = 0; slot < activeItems.size(); ++slot) {
        if (!activeItems[slot]) continue;
        // The map is updated first because the move below empties the slot this key is read from.
        // Slots A, empty, B become A, B, with B now mapped to 1.
        taken[activeItems[slot].get()] = kept;
        if (slot != kept) activeItems[kept] = std::move(activeItems[slot]);
        ++kept;
    }
    activeItems.resize(kept);
    emptySlots = 0;
}

std::vector<std::shared_ptr<IPooled>> Pool::TakenSnapshot() const {
    std::vector<std::shared_ptr<IPooled>> snapshot;
    snapshot.reserve(taken.size());
    for (const auto& item : activeItems)
        if (item) snapshot.push_back(item);
    return snapshot;
}

IPooled* Pool::Take() {
    if (poolStack.empty() && !AddInstanceToPool()) return nullptr;
    if (poolStack.empty()) return nullptr;  // the new item did not come back through its return
    std::shared_ptr<IPooled> item = std::move(poolStack.back());
    poolStack.pop_back();
    // The item is in neither collection during this call, so a Return made from inside it finds
    // nothing and is ignored.
    item->TakeFromPool();
    IPooled* out = item.get();
    AddTaken(std::move(item));
    return out;
}

IPooled* Pool::TakeMatching(Matcher matches, const std::string& typeName) {
    IPooled* item = Take();
    if (!item || matches(item)) return item;
    platform::Log::Error(platform::Format("Pooled item is not of type {0}; it goes back to its pool", typeName));
    item->ReturnToPool();
    // Covers an item whose ReturnToPool did not reach Return; otherwise it would stay taken with
    // no caller holding it.
    if (IsTaken(item)) Return(item);
    return nullptr;
}

void Pool::ForEachActiveItem(const std::function<void(IPooled*)>& handler) const {
    // An item returned by an earlier handler call is still visited.
    for (const auto& item : TakenSnapshot()) handler(item.get());
}

void Pool::Return(IPooled* pooledObject) {
    std::shared_ptr<IPooled> item = RemoveTaken(pooledObject);
    if (!item) return;  // idle already, or not from this pool
    poolStack.push_back(std::move(item));
}

void Pool::WarmUp(int capacity) {
    for (int i = 0; i < capacity; ++i)
        if (!AddInstanceToPool()) break;
}

IPromisePtr<> Pool::WarmUpAsync(int capacity) {
    // The weak reference keeps a pending warm-up from holding the pool alive. Getting it requires
    // a shared_ptr owner, which Create provides.
    std::weak_ptr<Pool> weak = std::static_pointer_cast<Pool>(IPool::shared_from_this());
    return detail::WarmUpOverFrames(weak, [weak] {
        if (auto self = weak.lock()) self->AddInstanceToPool();
    }, capacity);
}

void Pool::ReturnAll() {
    buffer = TakenSnapshot();
    for (const auto& item : buffer) item->ReturnToPool();
    // Drops the extra references, which would otherwise last until the next ReturnAll.
    buffer.clear();
}

void Pool::Dispose() {
    // The stack is moved out first, so an item whose Dispose calls back into the pool changes
    // poolStack and not the list being walked.
    std::vector<std::shared_ptr<IPooled>> idle = std::move(poolStack);
    poolStack.clear();
    for (const auto& item : idle) {
        try {
            item->Dispose();
        } catch (...) {
            // One failing item does not stop the others.
        }
    }
}

void Pool::Dispose(IPooled* pooled) {
    auto same = [pooled](const auto& p) { return p.get() == pooled; };
    // The returned reference is dropped here, which may end the item; from then on the pointer is
    // only compared as an address.
    RemoveTaken(pooled);
    poolStack.erase(std::remove_if(poolStack.begin(), poolStack.end(), same), poolStack.end());
}

IView* Pool::TakeView() { return Take<IView>(); }

void Pool::Return(IView* view) {
    // Goes straight to the idle stack without calling the item's ReturnToPool. A null view, or one
    // that is not a pooled item, is ignored.
    if (auto* item = dynamic_cast<IPooled*>(view)) Return(item);
}

std::vector<IView*> Pool::ActiveItems() const {
    std::vector<IView*> out;
    // The cast gives null for an emptied slot as well as for an item that is not a view, so both
    // are left out.
    for (const auto& item : activeItems)
        if (auto* view = dynamic_cast<IView*>(item.get())) out.push_back(view);
    return out;
}

bool Pool::IsActive(const IView* view) const {
    // The same object seen as a pooled item: one lookup instead of a cast per taken item.
    auto* item = dynamic_cast<const IPooled*>(view);
    return item && IsTaken(item);
}

void Pool::ProcessActiveItems(float deltaTime) {
    // The snapshot keeps the items alive while a view's step returns, takes or forgets others.
    std::vector<std::shared_ptr<IPooled>> snapshot = TakenSnapshot();
    for (const auto& item : snapshot) {
        // An item returned and taken again before its turn still counts as taken; one first taken
        // during the walk waits for the next call.
        if (!IsTaken(item.get())) continue;
        if (auto* view = dynamic_cast<IView*>(item.get())) view->Process(deltaTime);
    }
}

}  // namespace vantor::core
