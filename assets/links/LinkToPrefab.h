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
#include "assets/links/LoadingLink.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Errors.h"
#include "platform/core/Ref.h"

namespace vantor::core {

template <typename T>
class LinkToPrefab : public LoadingLink<LinkToPrefab<T>, T*, T*> {
    using Base = LoadingLink<LinkToPrefab<T>, T*, T*>;
    friend Base;

public:
    using typename Base::FailCallback;
    using typename Base::ResultAction;
    using typename Base::ValueType;
    using Base::Load;
    using Base::Path;

    LinkToPrefab() = default;
    explicit LinkToPrefab(std::string path) : Base(std::move(path)) {}
    LinkToPrefab(const LinkToPrefab& other) : Base(other) {}
    LinkToPrefab& operator=(const LinkToPrefab& other) {
        Base::operator=(other);
        return *this;
    }

    void Reset() override {
        Link::Reset();
        cachedAsset.Reset();
        cachedTemplate.reset();
        this->ResetLoad();
    }

    // The template is present and not destroyed.
    bool Loaded() const { return platform::Asset::IsAlive(cachedTemplate.get()); }
    const std::shared_ptr<platform::ObjectTemplate>& Template() const { return cachedTemplate; }

    T* Value() {
        if (Loaded()) return cachedAsset.Get();
        Store(std::dynamic_pointer_cast<platform::ObjectTemplate>(AssetCache::GetAsset(Path, "GameObject")));
        return cachedAsset.Get();
    }

    IPromisePtr<T*> Load() {
        return this->LoadOnce([this](const PromisePtr<T*>& promise) {
            if (!this->HasValue()) {
                promise->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
            } else if (Loaded() || AssetCache::Loaded(Path)) {
                promise->Resolve(Value());
            } else {
                this->StartLoad(promise);
            }
        });
    }

    // A copy of the template at the scene root, answered as its component T; rejected with the load's
    // error when the load fails.
    IPromisePtr<T*> Instantiate() {
        auto result = Promise<T*>::Create();
        Link::Guard guard(this);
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

    // The template root's ILinked component, if any, learns this link.
    void Initialize(const std::shared_ptr<platform::ObjectTemplate>& asset) {
        if (!asset) return;
        if (ILinked* linked = asset->GetComponent<ILinked>())
            if (auto self = this->weak_from_this().lock()) linked->SetLink(self);
    }

protected:
    platform::Ref<T> cachedAsset;
    std::shared_ptr<platform::ObjectTemplate> cachedTemplate;

private:
    void Store(std::shared_ptr<platform::ObjectTemplate> asset) {
        cachedTemplate = std::move(asset);
        cachedAsset.Reset(cachedTemplate && !cachedTemplate->destroyed() ? cachedTemplate->GetComponent<T>() : nullptr);
        Initialize(cachedTemplate);
    }

    static auto BeginLoad(platform::AssetSystem& system, const std::string& path) { return system.LoadTemplate(path); }

    static T* Finish(LinkToPrefab* self, const std::shared_ptr<platform::ObjectTemplate>& loaded) {
        if (self) {
            self->Store(loaded);
            return self->cachedAsset.Get();
        }
        return loaded ? loaded->GetComponent<T>() : nullptr;
    }
};

}  // namespace vantor::core
