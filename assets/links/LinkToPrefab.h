#pragma once
// A link to an object template whose value is the component T on its root object (T: a component
// type or an interface that a component implements). Value reads preloaded templates only;
// Load() keeps one promise per link as the other forms; failures are not-found "Link doesn't have
// any value" and "Cannot load value from link: <path>". Instantiate() copies the template.
//
// The value is a pointer into the template's objects: valid while the template lives (Loaded()).
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkValue.h"
#include "kernel/Promise.h"
#include "kernel/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Errors.h"
#include "platform/core/Ref.h"

namespace vantor::core {

template <typename T>
class LinkToPrefab : public Link {
public:
    using ValueType = T*;
    using ResultAction = std::function<void(T*)>;
    using FailCallback = std::function<void(const std::exception_ptr&)>;

    LinkToPrefab() = default;
    explicit LinkToPrefab(std::string path) : Link(std::move(path)) {}
    LinkToPrefab(const LinkToPrefab& other) : Link(other) {}
    LinkToPrefab& operator=(const LinkToPrefab& other) {
        if (this != &other) {
            Link::operator=(other);
            Reset();
        }
        return *this;
    }

    bool HasValue() const override { return !IsEmpty(); }
    std::shared_ptr<IPromise<>> Preload() override { return Load()->Then(); }
    void Reset() override {
        Link::Reset();
        cachedAsset.Reset();
        cachedTemplate.reset();
        loadPromise.reset();
        loadHandle.reset();
    }

    // The template is present and not destroyed.
    bool Loaded() const { return platform::Asset::IsAlive(cachedTemplate.get()); }
    const std::shared_ptr<platform::ObjectTemplate>& Template() const { return cachedTemplate; }

    T* Value() {
        if (Loaded()) return cachedAsset.Get();
        Store(std::dynamic_pointer_cast<platform::ObjectTemplate>(AssetCache::GetAsset(Path, "GameObject")));
        return cachedAsset.Get();
    }

    std::shared_ptr<IPromise<T*>> Load() {
        if (loadPromise) return loadPromise;
        auto promise = Promise<T*>::Create();
        loadPromise = promise;
        if (!HasValue()) {
            promise->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
        } else if (Loaded() || AssetCache::Loaded(Path)) {
            promise->Resolve(Value());
        } else {
            StartLoad(promise);
        }
        return promise;
    }

    void Load(ResultAction result, FailCallback fail = nullptr) {
        if (Loaded()) {
            if (result) result(cachedAsset.Get());
            return;
        }
        auto promise = Load();
        promise->Done([result](T* const& value) {
            if (result) result(value);
        });
        promise->Catch([fail](const std::exception_ptr& error) {
            if (fail) fail(error);
        });
    }

    // A copy of the template at the scene root, answered as its component T; rejected with the load's
    // error when the load fails.
    std::shared_ptr<IPromise<T*>> Instantiate() {
        auto result = Promise<T*>::Create();
        Guard guard(this);
        auto promise = Load();
        promise->Done([result, guard](T* const&) {
            LinkToPrefab* self = guard.Get<LinkToPrefab>();
            if (!self || !self->Loaded()) {
                result->Reject(std::make_exception_ptr(platform::InvalidOperationException("The template is gone")));
                return;
            }
            try {
                platform::AssetSystem* system = platform::AssetSystem::Current();
                const auto& registry = system ? system->registry() : platform::reflect::TypeRegistry::Default();
                platform::GameObject* copy = platform::Instantiate(*self->cachedTemplate, nullptr, registry);
                result->Resolve(copy ? copy->GetComponent<T>() : nullptr);
            } catch (...) {
                result->Reject(std::current_exception());
            }
        });
        promise->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
        return result;
    }

    void Release() {
        if (!Loaded() || !loadHandle) return;
        if (auto* system = platform::AssetSystem::Current()) system->Release(*loadHandle);
        Reset();
    }

    // The template root's ILinked component, if any, learns this link.
    void Initialize(const std::shared_ptr<platform::ObjectTemplate>& asset) {
        if (!asset) return;
        if (ILinked* linked = asset->GetComponent<ILinked>())
            if (auto self = weak_from_this().lock()) linked->SetLink(self);
    }

protected:
    platform::Ref<T> cachedAsset;
    std::shared_ptr<platform::ObjectTemplate> cachedTemplate;
    std::shared_ptr<Promise<T*>> loadPromise;
    std::optional<platform::OperationHandle> loadHandle;

private:
    void Store(std::shared_ptr<platform::ObjectTemplate> asset) {
        cachedTemplate = std::move(asset);
        cachedAsset.Reset(cachedTemplate && !cachedTemplate->destroyed() ? cachedTemplate->GetComponent<T>() : nullptr);
        Initialize(cachedTemplate);
    }

    void StartLoad(const std::shared_ptr<Promise<T*>>& promise) {
        std::string path = Path;
        auto failure = [path] {
            return std::make_exception_ptr(platform::NotFoundException("Cannot load value from link: " + path));
        };
        platform::AssetSystem* system = platform::AssetSystem::Current();
        if (!system) {
            promise->Reject(failure());
            return;
        }
        auto handle = system->LoadTemplate(Path);
        loadHandle = handle;
        Guard guard(this);
        handle.Completed(
            [guard, promise, failure](const platform::AsyncOperationHandle<std::shared_ptr<platform::ObjectTemplate>>& h) {
                if (promise->CurrentState() != PromiseState::Pending) return;
                LinkToPrefab* self = guard.Get<LinkToPrefab>();
                const bool current = self && self->loadPromise == promise;
                if (current && self->Loaded()) return promise->Resolve(self->cachedAsset.Get());
                if (h.Status() != platform::AsyncOperationStatus::Succeeded) return promise->Reject(failure());
                auto loaded = h.Result();
                if (current) {
                    self->Store(loaded);
                    return promise->Resolve(self->cachedAsset.Get());
                }
                promise->Resolve(loaded ? loaded->GetComponent<T>() : nullptr);
            });
    }
};

}  // namespace vantor::core
