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
#include "assets/links/AssetValueLink.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkValue.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {

template <typename T>
class LinkTo : public AssetValueLink<LinkTo<T>, T> {
    using Base = AssetValueLink<LinkTo<T>, T>;
    friend Base;

public:
    using typename Base::FailCallback;
    using typename Base::ResultAction;
    using typename Base::ValueType;
    using Base::IsGenerated;
    using Base::Loaded;
    using Base::Value;
    using Base::Path;

    // A copy has the same path and a load of its own (the bases copy no load state).
    using Base::Base;

    template <typename T1>
    std::shared_ptr<T1> GetAs() {
        return std::dynamic_pointer_cast<T1>(Value());
    }

    IPromisePtr<ValueType> Load() {
        return this->LoadOnce([this](const PromisePtr<ValueType>& promise) {
            if (!this->HasValue()) {
                promise->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
            } else if (Loaded() || AssetCache::Loaded(Path)) {
                promise->Resolve(Value());
            } else if (IsGenerated()) {
                this->Store(this->FromStorage());
                promise->Resolve(this->cachedAsset);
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
};

}  // namespace vantor::core
