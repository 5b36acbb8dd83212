#pragma once
// A link to a data asset read through an interface or base class T (as a rule an interface that
// data assets implement, such as IPrice). The value is the data asset taken as T: nothing when
// it is not a T.
//
// Load(): one promise per link, as LinkTo; an empty link rejects with not-found "Link doesn't have
// any value: <path>", a failed load with "Cannot load value from link: <path>". Load(result, fail)
// adds no log of its own.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkValue.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/Promise.h"
#include "kernel/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"

namespace vantor::core {

template <typename T>
class LinkToScriptable : public Link {
public:
    using ValueType = std::shared_ptr<T>;
    using ResultAction = std::function<void(const ValueType&)>;
    using FailCallback = std::function<void(const std::exception_ptr&)>;

    LinkToScriptable() = default;
    explicit LinkToScriptable(std::string path) : Link(std::move(path)) {}
    LinkToScriptable(const LinkToScriptable& other) : Link(other) {}
    LinkToScriptable& operator=(const LinkToScriptable& other) {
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
        cachedAsset.reset();
        loadPromise.reset();
        loaded = false;
        loadHandle.reset();
    }

    bool Loaded() const { return loaded && detail::IsPresent(cachedAsset); }

    ValueType Value() {
        if (Loaded()) return cachedAsset;
        ValueType result = IsGenerated() ? FromStorage()
                                         : std::dynamic_pointer_cast<T>(AssetCache::GetAsset(Path, "DataAsset"));
        Store(result);
        return cachedAsset;
    }

    std::shared_ptr<IPromise<ValueType>> Load() {
        if (loadPromise) return loadPromise;
        auto promise = Promise<ValueType>::Create();
        loadPromise = promise;
        if (!IsGenerated()) {
            if (!HasValue()) {
                promise->Reject(
                    std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value: " + GetPath())));
                return promise;
            }
            if (!Loaded() && !AssetCache::Loaded(Path)) {
                StartLoad(promise);
                return promise;
            }
        }
        promise->Resolve(Value());
        return promise;
    }

    void Load(ResultAction result, FailCallback fail = nullptr) {
        if (Loaded()) {
            if (result) result(cachedAsset);
            return;
        }
        auto promise = Load();
        promise->Done([result](const ValueType& value) {
            if (result) result(value);
        });
        promise->Catch([fail](const std::exception_ptr& error) {
            if (fail) fail(error);
        });
    }

    // The value taken as TScriptable when the load resolves; when it rejects, a new data asset of
    // that class made at run time (kept loaded).
    template <typename TScriptable>
    std::shared_ptr<IPromise<std::shared_ptr<TScriptable>>> LoadOrCreate() {
        auto result = Promise<std::shared_ptr<TScriptable>>::Create();
        auto promise = Load();
        promise->Done([result](const ValueType& value) { result->Resolve(std::dynamic_pointer_cast<TScriptable>(value)); });
        promise->Catch([result](const std::exception_ptr&) {
            std::shared_ptr<TScriptable> made = platform::CreateDataAsset<TScriptable>();
            if (made) made->SetKeepLoaded(true);
            result->Resolve(made);
        });
        return result;
    }

    void Release() {
        if (!Loaded() || !loadHandle) return;
        if (auto* system = platform::AssetSystem::Current()) system->Release(*loadHandle);
        Reset();
    }

    void Initialize(const ValueType& scriptable) {
        if (scriptable) detail::InitializeLinked(*this, scriptable.get());
    }

protected:
    ValueType cachedAsset;
    std::shared_ptr<Promise<ValueType>> loadPromise;
    bool loaded = false;
    std::optional<platform::OperationHandle> loadHandle;

private:
    void Store(ValueType value) {
        cachedAsset = std::move(value);
        Initialize(cachedAsset);
        loaded = detail::IsPresent(cachedAsset);
    }

    ValueType FromStorage() {
        if constexpr (platform::reflect::Named<T> && !ValueRecord<T>) {
            if (ISaveStorage* storage = LinkServices::Storage()) return storage->template Load<T>(*this);
        }
        return nullptr;
    }

    void StartLoad(const std::shared_ptr<Promise<ValueType>>& promise) {
        std::string path = Path;
        auto failure = [path] {
            return std::make_exception_ptr(platform::NotFoundException("Cannot load value from link: " + path));
        };
        platform::AssetSystem* system = platform::AssetSystem::Current();
        if (!system) {
            promise->Reject(failure());
            return;
        }
        auto handle = system->LoadAsset(Path);
        loadHandle = handle;
        Guard guard(this);
        handle.Completed([guard, promise, failure](const platform::AsyncOperationHandle<std::shared_ptr<platform::Asset>>& h) {
            if (promise->CurrentState() != PromiseState::Pending) return;
            LinkToScriptable* self = guard.Get<LinkToScriptable>();
            const bool current = self && self->loadPromise == promise;
            if (current && self->Loaded()) return promise->Resolve(self->cachedAsset);
            if (h.Status() != platform::AsyncOperationStatus::Succeeded) return promise->Reject(failure());
            ValueType value = std::dynamic_pointer_cast<T>(h.Result());
            if (current) self->Store(value);
            promise->Resolve(value);
        });
    }
};

}  // namespace vantor::core
