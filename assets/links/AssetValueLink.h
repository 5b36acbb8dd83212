#pragma once
// The part of LinkTo and LinkToScriptable that holds the value as a shared engine asset: the cached
// value and its loaded flag, the synchronous Value (asset cache, or save storage for a generated
// link), and the asset-system load that stores its result.
//
// Derived (CRTP) provides Initialize(const std::shared_ptr<T>&) and AssetTypeName(), the class
// name written in the asset cache's message.
#include <memory>
#include <string>
#include <utility>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkValue.h"
#include "assets/links/LoadingLink.h"
#include "assets/save/ISaveStorage.h"
#include "platform/assets/AssetSystem.h"

namespace vantor::core {

template <typename Derived, typename T>
class AssetValueLink : public LoadingLink<Derived, std::shared_ptr<T>> {
    using Base = LoadingLink<Derived, std::shared_ptr<T>>;
    friend Base;

public:
    using typename Base::ValueType;

    AssetValueLink() = default;
    explicit AssetValueLink(std::string path) : Base(std::move(path)) {}
    AssetValueLink(const AssetValueLink& other) : Base(other) {}
    AssetValueLink& operator=(const AssetValueLink& other) {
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
        ValueType result = this->IsGenerated()
                               ? FromStorage()
                               : std::dynamic_pointer_cast<T>(AssetCache::GetAsset(this->Path, self().AssetTypeName()));
        Store(result);
        return cachedAsset;
    }

protected:
    void Store(ValueType value) {
        cachedAsset = std::move(value);
        self().Initialize(cachedAsset);
        loaded = detail::IsPresent(cachedAsset);
    }

    ValueType FromStorage() {
        if constexpr (platform::reflect::Named<T> && !ValueRecord<T>) {
            if (ISaveStorage* storage = LinkServices::Storage()) return storage->template Load<T>(self());
        }
        return nullptr;
    }

    ValueType cachedAsset;
    bool loaded = false;

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    static auto BeginLoad(platform::AssetSystem& system, const std::string& path) { return system.LoadAsset(path); }

    static ValueType Finish(Derived* link, const std::shared_ptr<platform::Asset>& result) {
        ValueType value = std::dynamic_pointer_cast<T>(result);
        if (link) link->Store(value);
        return value;
    }
};

}  // namespace vantor::core
