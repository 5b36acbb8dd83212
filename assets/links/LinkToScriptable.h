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
#include "assets/links/LoadingLink.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/Promise.h"
#include "kernel/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"

namespace vantor::core {

template <typename T>
class LinkToScriptable : public LoadingLink<LinkToScriptable<T>, std::shared_ptr<T>> {
    using Base = LoadingLink<LinkToScriptable<T>, std::shared_ptr<T>>;
    friend Base;

public:
    using typename Base::FailCallback;
    using typename Base::ResultAction;
    using typename Base::ValueType;
    using Base::IsGenerated;
    using Base::Load;
    using Base::Path;

    LinkToScriptable() = default;
    explicit LinkToScriptable(std::string path) : Base(std::move(path)) {}
    LinkToScriptable(const LinkToScriptable& other) : Base(other) {}
    LinkToScriptable& operator=(const LinkToScriptable& other) {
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
                                         : std::dynamic_pointer_cast<T>(AssetCache::GetAsset(Path, "DataAsset"));
        Store(result);
        return cachedAsset;
    }

    std::shared_ptr<IPromise<ValueType>> Load() {
        return this->LoadOnce([this](const std::shared_ptr<Promise<ValueType>>& promise) {
            if (!IsGenerated()) {
                if (!this->HasValue()) {
                    promise->Reject(std::make_exception_ptr(
                        platform::NotFoundException("Link doesn't have any value: " + this->GetPath())));
                    return;
                }
                if (!Loaded() && !AssetCache::Loaded(Path)) {
                    this->StartLoad(promise);
                    return;
                }
            }
            promise->Resolve(Value());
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

    void Initialize(const ValueType& scriptable) {
        if (scriptable) detail::InitializeLinked(*this, scriptable.get());
    }

protected:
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

    static ValueType Finish(LinkToScriptable* self, const std::shared_ptr<platform::Asset>& result) {
        ValueType value = std::dynamic_pointer_cast<T>(result);
        if (self) self->Store(value);
        return value;
    }
};

}  // namespace vantor::core
