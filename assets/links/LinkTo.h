#pragma once
// A link to an asset loaded as one engine asset of type T (a data asset, a picture, a clip, a scene
// object read as an asset).
//
// Value: the synchronous value, only for preloaded assets (the asset cache logs an error when the
// address is not preloaded and the path is not empty) and for generated links (the object the save
// storage holds for this link). Load(): the link's one load promise, kept until Reset(): every call
// answers the same promise, pending, resolved or rejected; a rejected one stays rejected.
// Failures: not-found "Link doesn't have any value" for an empty link, "Cannot load value from
// link: <path>" for a failed load (written to the log by the rejection).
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
#include "platform/base/Log.h"

namespace vantor::core {

template <typename T>
class LinkTo : public Link {
public:
    using ValueType = std::shared_ptr<T>;
    using ResultAction = std::function<void(const ValueType&)>;
    using FailCallback = std::function<void(const std::exception_ptr&)>;

    LinkTo() = default;
    explicit LinkTo(std::string path) : Link(std::move(path)) {}
    LinkTo(const LinkTo& other) : Link(other) {}
    LinkTo& operator=(const LinkTo& other) {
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
                                         : std::dynamic_pointer_cast<T>(AssetCache::GetAsset(Path, AssetTypeName()));
        Store(result);
        return cachedAsset;
    }

    template <typename T1>
    std::shared_ptr<T1> GetAs() {
        return std::dynamic_pointer_cast<T1>(Value());
    }

    std::shared_ptr<IPromise<ValueType>> Load() {
        if (loadPromise) return loadPromise;
        auto promise = Promise<ValueType>::Create();
        loadPromise = promise;
        if (!HasValue()) {
            promise->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
        } else if (Loaded() || AssetCache::Loaded(Path)) {
            promise->Resolve(Value());
        } else if (IsGenerated()) {
            Store(FromStorage());
            promise->Resolve(cachedAsset);
        } else {
            StartLoad(promise);
        }
        return promise;
    }

    // A loaded link calls `result` at once; otherwise the load promise does. A failure reaches
    // `fail` when given and is written to the log again.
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
            platform::Log::Exception(error);
        });
    }

    // Only for a link that loaded its asset itself: gives the handle back, then Reset().
    void Release() {
        if (!Loaded() || !loadHandle) return;
        if (auto* system = platform::AssetSystem::Current()) system->Release(*loadHandle);
        Reset();
    }

    void Initialize(const ValueType& asset) { detail::InitializeLinked(*this, asset.get()); }

protected:
    // The class name written in the asset cache's message.
    virtual std::string AssetTypeName() const { return ClassNameOf<T>(); }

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
            LinkTo* self = guard.Get<LinkTo>();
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
