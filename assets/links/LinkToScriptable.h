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
#include "assets/links/AssetValueLink.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkValue.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"

namespace vantor::core {

template <typename T>
class LinkToScriptable : public AssetValueLink<LinkToScriptable<T>, T> {
    using Base = AssetValueLink<LinkToScriptable<T>, T>;
    friend Base;

public:
    using typename Base::FailCallback;
    using typename Base::ResultAction;
    using typename Base::ValueType;
    using Base::IsGenerated;
    using Base::Loaded;
    using Base::Value;
    using Base::Load;
    using Base::Path;

    // A copy has the same path and a load of its own (the bases copy no load state).
    using Base::Base;

    IPromisePtr<ValueType> Load() {
        return this->LoadOnce([this](const PromisePtr<ValueType>& promise) {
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
    IPromisePtr<std::shared_ptr<TScriptable>> LoadOrCreate() {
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

private:
    // Data assets are named so in the asset cache's message.
    std::string AssetTypeName() const { return "DataAsset"; }
};

}  // namespace vantor::core
