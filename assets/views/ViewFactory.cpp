/*
 * Hands out views from pools keyed by link address. A request first looks in `pools`; on a miss it
 * gets the link's template view, wraps it in a maker that clones it under this object, and takes
 * from the new pool. The synchronous path needs the asset loaded beforehand, while the others
 * finish in load callbacks. Those callbacks and the makers can outlive the factory, so they hold a
 * weak reference to `alive`, which OnDestroy drops. Stepping and mass return go through the
 * ViewPools list instead of the map.
 */
#include "assets/views/ViewFactory.h"

#include "assets/cache/AssetCache.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Instantiate.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"

namespace vantor::core {

ViewFactory::ViewFactory() { pools.reserve(CAPACITY); }

std::shared_ptr<IViewPool> ViewFactory::FindPool(const std::shared_ptr<ViewLink>& link) const {
    if (!link) return nullptr;
    auto it = pools.find(link->GetPath());
    return it == pools.end() ? nullptr : it->second;
}

bool ViewFactory::IsLoaded(const std::shared_ptr<ViewLink>& link) const { return FindPool(link) != nullptr; }

std::exception_ptr ViewFactory::NoView(std::string_view typeName, const std::shared_ptr<ViewLink>& link) {
    return std::make_exception_ptr(platform::NullReferenceException(
        "Cannot load view of type " + std::string(typeName) + ": " + (link ? link->ToString() : std::string("null"))));
}

std::shared_ptr<IViewPool> ViewFactory::MakePool(const std::shared_ptr<ViewLink>& link, IView* templateView) {
    platform::Ref<platform::GameObject> source(templateView->GetRoot());
    std::weak_ptr<bool> factoryAlive = alive;
    // The maker stays with the pool, which ViewPools also lists, so it can be called after this
    // factory or the template is gone. Both are checked before `transform()` is used, and null
    // tells the pool that no item could be made.
    auto pool = ViewPools::Create([this, source, factoryAlive]() -> IView* {
        const platform::GameObject* original = source.Get();
        if (factoryAlive.expired() || !original) return nullptr;
        platform::AssetSystem* system = platform::AssetSystem::Current();
        const auto& registry = system ? system->registry() : platform::reflect::TypeRegistry::Default();
        platform::GameObject* copy = platform::Instantiate(original, &transform(), registry);
        if (!copy) return nullptr;
        copy->SetName(original->name());
        return copy->GetComponent<IView>();
    });
    pools[link->GetPath()] = pool;
    return pool;
}

IView* ViewFactory::CreateView(const std::shared_ptr<ViewLink>& link, std::string_view typeName) {
    if (auto pool = FindPool(link)) return pool->TakeView();
    if (!link || !AssetCache::Loaded(link->GetPath())) {
        platform::Log::Error("Cannot create view " + (link ? link->ToString() : std::string("null")) +
                             " synchronously. Not loaded yet. Use CreateAsync or WarmUp");
        return nullptr;
    }
    IView* view = link->Value();
    if (!view) {
        platform::Log::Exception(NoView(typeName, link));
        return nullptr;
    }
    return MakePool(link, view)->TakeView();
}

void ViewFactory::CreateViewAsync(const std::shared_ptr<ViewLink>& link, ViewAction onLoad, FailCallback onError,
                                  std::string_view typeName) {
    if (auto pool = FindPool(link)) {
        // An existing pool answers before this call returns, so onLoad can run inside the caller's
        // own stack.
        if (onLoad) onLoad(pool->TakeView());
        return;
    }
    if (!link) {
        if (onError) onError(NoView(typeName, link));
        return;
    }
    std::weak_ptr<bool> factoryAlive = alive;
    std::string name(typeName);
    link->Load(
        [this, factoryAlive, link, onLoad, onError, name](IView* view) {
            // Tested before any member is touched, since the load may finish after OnDestroy.
            if (factoryAlive.expired()) return;
            if (!view) {
                auto error = NoView(name, link);
                platform::Log::Exception(error);
                if (onError) onError(error);
                return;
            }
            // Looked up again because another request for the same address may have finished
            // first. With two requests pending, the first makes the pool and the second takes from
            // it; a second MakePool would replace the map entry while the old pool stayed listed.
            auto pool = FindPool(link);
            if (!pool) pool = MakePool(link, view);
            if (onLoad) onLoad(pool->TakeView());
        },
        onError);
}

IPromisePtr<> ViewFactory::WarmUpView(const std::shared_ptr<ViewLink>& link, int capacity, std::string_view typeName) {
    auto promise = Promise<>::Create();
    if (FindPool(link)) {
        promise->Resolve();
        return promise;
    }
    if (!link) {
        promise->Reject(NoView(typeName, link));
        return promise;
    }
    std::weak_ptr<bool> factoryAlive = alive;
    std::string name(typeName);
    link->Load(
        [this, factoryAlive, link, capacity, promise, name](IView* view) {
            if (factoryAlive.expired()) return;
            if (!view) {
                auto error = NoView(name, link);
                platform::Log::Exception(error);
                promise->Reject(error);
                return;
            }
            // `capacity` counts only for a pool made here: when warm-ups of 5 and 10 wait on one
            // address and the 5 finishes first, 5 items are made.
            if (!FindPool(link)) MakePool(link, view)->WarmUp(capacity);
            promise->Resolve();
        },
        [promise](const std::exception_ptr& error) { promise->Reject(error); });
    return promise;
}

void ViewFactory::ReturnEverythingToPool() {
    auto listed = ViewPools::List();
    for (auto& pool : listed) pool->ReturnAll();
}

IView* ViewFactory::FindActiveView(const std::shared_ptr<ViewLink>& link) {
    auto pool = FindPool(link);
    if (!pool) return nullptr;
    auto active = pool->ActiveItems();
    // ViewPool lists its items in the order taken, so there the front is the one out longest.
    return active.empty() ? nullptr : active.front();
}

void ViewFactory::Update() {
    const float delta = platform::Time::deltaTime();
    // A copy of the list: a view may make a new pool while it is processed (stepped next frame).
    auto listed = ViewPools::List();
    for (auto& pool : listed) pool->ProcessActiveItems(delta);
}

void ViewFactory::Unload() {
    // Pools are disposed while the parent object of their copies still exists. The map is cleared
    // next, so that no lookup finds a disposed pool.
    ViewPools::DisposeAll();
    pools.clear();
    BehaviourModule::Unload();
}

void ViewFactory::OnDestroy() {
    *alive = false;
    // Dropping the factory's strong reference makes `factoryAlive.expired()` true in pending
    // callbacks and pool makers.
    alive.reset();
    pools.clear();
}

void ViewFactory::Describe(platform::json::RecordBuilder<ViewFactory>& record) {
    record.Base<BehaviourModule>()
        .Interface<IViewFactory>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
