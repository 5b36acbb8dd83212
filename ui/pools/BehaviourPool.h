#pragma once
// A pool of engine components P without pooled-item logic of their own (particle effects). Idle
// components have their scene objects deactivated; a returned component stays active, so a
// playing effect finishes on its own. Items are held by weak handles: a component destroyed by its
// scene is skipped, never handed out.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "ui/pools/IPool.h"
#include "ui/pools/PoolWarmUp.h"

namespace vantor::core {

template <typename P>
class BehaviourPool final : public IPool {
public:
    using InstanceHandler = std::function<P*()>;

    explicit BehaviourPool(InstanceHandler handler) : instanceHandler(std::move(handler)) {}

    P* Take() {
        while (true) {
            if (instances.empty() && !Create()) return nullptr;
            platform::Ref<P> item = std::move(instances.back());
            instances.pop_back();
            P* component = item.Get();
            if (!component || !component->gameObject()) continue;  // destroyed meanwhile
            component->gameObject()->SetActive(true);
            activeObjects.push_back(item);
            return component;
        }
    }
    // Take() as T; a component that is not a T is given back (logged) and null returned.
    template <typename T>
    T* Take() {
        P* item = Take();
        if (!item) return nullptr;
        if (T* t = dynamic_cast<T*>(item)) return t;
        platform::Log::Error(platform::Format("Pooled item is not of type {0}; it goes back to its pool", ShortName<T>()));
        Return(item);
        return nullptr;
    }

    int CurrentCapacity() const override { return static_cast<int>(instances.size()); }
    int ActiveCount() const { return static_cast<int>(activeObjects.size()); }

    void Return(P* pooledObject) {
        if (!pooledObject) return;
        if (std::any_of(instances.begin(), instances.end(), [pooledObject](const auto& r) { return r.Get() == pooledObject; }))
            return;  // idle already
        instances.emplace_back(pooledObject);
        auto it = std::find_if(activeObjects.begin(), activeObjects.end(),
                               [pooledObject](const auto& r) { return r.Get() == pooledObject; });
        if (it != activeObjects.end()) activeObjects.erase(it);
    }
    void Return(IPooled* pooledObject) override { Return(dynamic_cast<P*>(pooledObject)); }

    // Every taken component back to the idle ones, deactivated.
    void Reset() {
        std::vector<platform::Ref<P>> taken = std::move(activeObjects);
        activeObjects.clear();
        for (auto& item : taken) ResetOne(item);
    }

    void WarmUp(int capacity) override {
        for (int i = 0; i < capacity; ++i)
            if (!Create()) break;
    }
    IPromisePtr<> WarmUpAsync(int capacity) override {
        std::weak_ptr<IPool> weak = weak_from_this();
        return detail::WarmUpOverFrames(weak, [this, weak] {
            if (weak.lock()) Create();
        }, capacity);
    }
    // From the last taken to the first: a pooled-item component returns itself; any other one is
    // put back as Reset does.
    void ReturnAll() override {
        std::vector<platform::Ref<P>> taken = activeObjects;
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            P* component = it->Get();
            if (!component) continue;
            if (auto* pooled = dynamic_cast<IPooled*>(component)) {
                pooled->ReturnToPool();
            } else {
                auto at = std::find_if(activeObjects.begin(), activeObjects.end(),
                                       [component](const auto& r) { return r.Get() == component; });
                if (at != activeObjects.end()) activeObjects.erase(at);
                ResetOne(*it);
            }
        }
    }
    // Destroys the idle components' objects; taken ones are forgotten, not destroyed.
    void Dispose() override {
        while (!instances.empty()) {
            platform::Ref<P> item = std::move(instances.back());
            instances.pop_back();
            if (P* component = item.Get()) platform::Object::Destroy(component->gameObject());
        }
        activeObjects.clear();
    }
    void Dispose(IPooled* pooled) override {
        auto* component = dynamic_cast<platform::Component*>(pooled);
        if (!component) return;
        activeObjects.erase(std::remove_if(activeObjects.begin(), activeObjects.end(),
                                           [component](const auto& r) {
                                               return static_cast<platform::Component*>(r.Get()) == component;
                                           }),
                            activeObjects.end());
    }

protected:
    IPooled* TakeMatching(Matcher matches, const std::string& typeName) override {
        P* component = Take();
        if (!component) return nullptr;
        auto* pooled = dynamic_cast<IPooled*>(component);
        if (pooled && matches(pooled)) return pooled;
        platform::Log::Error(platform::Format("Pooled item is not of type {0}; it goes back to its pool", typeName));
        Return(component);
        return nullptr;
    }

private:
    bool Create() {
        P* component = instanceHandler ? instanceHandler() : nullptr;
        if (!component || !component->gameObject()) return false;
        component->gameObject()->SetActive(false);
        instances.emplace_back(component);
        return true;
    }
    void ResetOne(platform::Ref<P>& item) {
        P* component = item.Get();
        if (!component) return;
        component->gameObject()->SetActive(false);
        if (std::none_of(instances.begin(), instances.end(), [component](const auto& r) { return r.Get() == component; }))
            instances.push_back(item);
    }

    std::vector<platform::Ref<P>> instances;
    InstanceHandler instanceHandler;
    std::vector<platform::Ref<P>> activeObjects;
};

}  // namespace vantor::core
