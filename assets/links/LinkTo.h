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
#include "assets/links/LoadingLink.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/Promise.h"
#include "kernel/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {

template <typename T>
class LinkTo : public LoadingLink<LinkTo<T>, std::shared_ptr<T>> {
    using Base = LoadingLink<LinkTo<T>, std::shared_ptr<T>>;
    friend Base;

public:
    using typename Base::FailCallback;
    using typename Base::ResultAction;
    using typename Base::ValueType;
    using Base::IsGenerated;
    using Base::Path;

    LinkTo() = default;
    explicit LinkTo(std::string path) : Base(std::move(path)) {}
    LinkTo(const LinkTo& other) : Base(other) {}
    LinkTo& operator=(const LinkTo& other) {
        Base::operator=(other);
        return *this;
    }

    void Reset() override {
        Link::Reset();
        cachedAsset.reset();
        this->ResetLoad();
        loaded = false;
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
        return this->LoadOnce([this](const std::shared_ptr<Promise<ValueType>>& promise) {
            if (!this->HasValue()) {
                promise->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
            } else if (Loaded() || AssetCache::Loaded(Path)) {
                promise->Resolve(Value());
            } else if (IsGenerated()) {
                Store(FromStorage());
                promise->Resolve(cachedAsset);
            } else {
                this->StartLoad(promise);
            }
        });
    }

    // As the shared form, and a failure is written to the log again.
    void Load(ResultAction result, FailCallback fail = nullptr) {
        Base::Load(std::move(result), [fail](const std::exception_ptr& error) {
            if (fail) fail(error);
            platform::Log::Exception(error);
        });
    }

    void Initialize(const ValueType& asset) { detail::InitializeLinked(*this, asset.get()); }

protected:
    // The class name written in the asset cache's message.
    virtual std::string AssetTypeName() const { return ClassNameOf<T>(); }

    ValueType cachedAsset;
    bool loaded = false;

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

    static auto BeginLoad(platform::AssetSystem& system, const std::string& path) { return system.LoadAsset(path); }

    static ValueType Finish(LinkTo* self, const std::shared_ptr<platform::Asset>& result) {
        ValueType value = std::dynamic_pointer_cast<T>(result);
        if (self) self->Store(value);
        return value;
    }
};

}  // namespace vantor::core
