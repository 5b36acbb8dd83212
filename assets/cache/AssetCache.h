#pragma once
// The process-wide cache of preloaded assets: one map from address to asset, filled by label
// preloads ("Module", "Prewarm" at the App's start) and by LoadPrefab, read synchronously by link
// values, the view factory, composite modules, localization and the windows manager. It also finds
// singleton assets by class ([AddrSingleton], AddrSingleton.h) and offers the content-update steps.
//
// It works on the current asset system (platform::AssetSystem::Current()). Dispose() releases every
// label and returns the cache to its first state (the App's unload; tests call it between cases
// while their asset system still lives).
//
// Enumerations (GetAssets, GetPrefabs, GetPreloadedAssets, GetPrewarmedAssets) answer a snapshot in
// the order the addresses were added, so preloads or releases during the caller's walk do not
// disturb it.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/cache/AddrSingleton.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/Asset.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeInfo.h"

namespace vantor::core {

// Progress of a download: bytes so far, total bytes.
using FileDownloadHandler = std::function<void(int64_t downloadedBytes, int64_t totalBytes)>;

class AssetCache {
public:
    using AssetList = std::vector<std::shared_ptr<platform::Asset>>;
    struct UpdateInfo {
        std::vector<std::string> assets;
        int64_t size = 0;
    };

    AssetCache() = delete;

    // Preloads every asset of the label once; a second call answers the same promise (a failed
    // preload is not retried before Dispose). A failed asset-system start or a label the catalog
    // does not know rejects the promise.
    static IPromisePtr<AssetList> PreloadAll(const std::string& label);
    static bool Loaded(const std::string& address);

    // The preloaded asset at the address; nothing for "null" or "" (no log) and for a preloaded
    // asset of another kind (the caller's cast); when the address is not preloaded, the error
    // naming `typeName` is logged.
    static std::shared_ptr<platform::Asset> GetAsset(const std::string& address, std::string_view typeName);
    template <typename T>
    static std::shared_ptr<T> GetAsset(const std::string& address) {
        return std::dynamic_pointer_cast<T>(GetAsset(address, ClassNameOf<T>()));
    }
    // When the map holds the address: `asset` = the stored asset as T and whether it is present and
    // not destroyed; otherwise nothing and false. Never logs.
    template <typename T>
    static bool TryGetAsset(const std::string& address, std::shared_ptr<T>& asset) {
        asset = std::dynamic_pointer_cast<T>(Find(address));
        if (!asset) return false;
        if constexpr (std::is_base_of_v<platform::Asset, T>)
            return platform::Asset::IsAlive(asset.get());
        else
            return platform::Asset::IsAlive(std::dynamic_pointer_cast<platform::Asset>(asset));
    }

    // Singletons. The run-time form reads the registry's "AddrSingleton" mark (inherited).
    static bool TryGetSingletonAddress(const platform::reflect::TypeInfo* type, std::string& address);
    template <typename T>
    static bool TryGetSingletonAddress(std::string& address) {
        auto found = SingletonAddressOf<T>();
        address = found.value_or(std::string());
        return found.has_value();
    }
    template <typename T>
    static std::shared_ptr<T> GetSingletonAsset() {
        auto address = SingletonAddressOf<T>();
        if (!address) {
            platform::Log::Error("Cannot load asset of type " + ClassNameOf<T>() +
                                 " as a singleton. [AddrSingleton] attribute is missing!");
            return nullptr;
        }
        return GetAsset<T>(*address);
    }
    template <typename T>
    static bool IsPrewarmed() {
        auto address = SingletonAddressOf<T>();
        if (!address) {
            platform::Log::Error("Asset of type " + ClassNameOf<T>() +
                                 " is not a singleton. [AddrSingleton] attribute is missing!");
            return false;
        }
        return Loaded(*address);
    }
    // An unmarked class: rejected; a preloaded singleton: resolved at once; otherwise loaded (the
    // loaded asset is not added to the map).
    template <typename T>
    static IPromisePtr<std::shared_ptr<T>> LoadSingletonAsset() {
        auto address = SingletonAddressOf<T>();
        if (!address)
            return Promise<std::shared_ptr<T>>::Rejected(std::make_exception_ptr(platform::InvalidOperationException(
                "Cannot load asset of type " + ClassNameOf<T>() + " as a singleton. [AddrSingleton] attribute is missing!")));
        if (Loaded(*address)) return Promise<std::shared_ptr<T>>::Resolved(std::dynamic_pointer_cast<T>(Find(*address)));
        auto promise = Promise<std::shared_ptr<T>>::Create();
        LoadAssetAsync(
            *address, [promise](const std::shared_ptr<platform::Asset>& asset) { promise->Resolve(std::dynamic_pointer_cast<T>(asset)); },
            [promise](const std::exception_ptr& error) { promise->Reject(error); });
        return promise;
    }

    // Loads the object template at the address (also when preloaded) and resolves with the
    // component T on its root. A preloaded live template carrying a T wins over the new copy;
    // otherwise the new template takes the address in the map. A template without a T rejects with
    // an invalid-operation error.
    template <typename T>
    static IPromisePtr<T*> LoadPrefab(const std::string& address) {
        auto promise = Promise<T*>::Create();
        LoadPrefabAsync(
            address, [](const platform::ObjectTemplate& t) { return t.GetComponent<T>() != nullptr; },
            [promise](const std::shared_ptr<platform::ObjectTemplate>& t) { promise->Resolve(t->GetComponent<T>()); },
            [promise](const std::exception_ptr& error) { promise->Reject(error); });
        return promise;
    }
    template <typename T>
    static IPromisePtr<T*> LoadSingletonPrefab() {
        auto address = SingletonAddressOf<T>();
        if (!address)
            return Promise<T*>::Rejected(std::make_exception_ptr(platform::InvalidOperationException(
                "Cannot load prefab of type " + ClassNameOf<T>() + " as a singleton. [AddrSingleton] attribute is missing!")));
        return LoadPrefab<T>(*address);
    }

    // The component T of the first preloaded template whose root carries one (map order).
    template <typename T>
    static T* GetPrefab() {
        for (auto& [address, asset] : Snapshot())
            if (auto t = std::dynamic_pointer_cast<platform::ObjectTemplate>(asset); t && !t->destroyed())
                if (T* component = t->template GetComponent<T>()) return component;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> GetPrefabs() {
        std::vector<T*> out;
        for (auto& [address, asset] : Snapshot())
            if (auto t = std::dynamic_pointer_cast<platform::ObjectTemplate>(asset); t && !t->destroyed())
                if (T* component = t->template GetComponent<T>()) out.push_back(component);
        return out;
    }
    template <typename T>
    static std::vector<std::shared_ptr<T>> GetAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& [address, asset] : Snapshot())
            if (auto t = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(t));
        return out;
    }
    static AssetList GetPreloadedAssets();
    static std::vector<std::pair<std::string, std::shared_ptr<platform::Asset>>> GetPrewarmedAssets();

    // Releases a loaded label and drops the addresses it added; false for a label that is not
    // loaded (never preloaded, still running or failed).
    static bool ReleaseAll(const std::string& label);
    // Releases every loaded label (an error of one is logged, the others go on) and forgets
    // everything, so that the next PreloadAll starts the asset system again.
    static void Dispose();

    // Content update (remote catalogues). CheckForUpdates always resolves: (keys, size) of the first
    // updated catalogue, or an empty list and 0.
    static IPromisePtr<UpdateInfo> CheckForUpdates();
    static IPromisePtr<> DownloadUpdatesIfNeeded(FileDownloadHandler downloadCallback);
    // Resolves when the download ends, whether it succeeded or not; progress once per frame.
    static IPromisePtr<> DownloadUpdates(const std::vector<std::string>& assetsToDownload, int64_t totalSize,
                                         FileDownloadHandler downloadCallback);
    static IPromisePtr<int64_t> GetDownloadSize();

    // The stored asset at the address, or nothing; no log.
    static std::shared_ptr<platform::Asset> Find(const std::string& address);

    // Loads one asset by address through the asset system (not added to the map).
    static void LoadAssetAsync(const std::string& address, std::function<void(const std::shared_ptr<platform::Asset>&)> done,
                               std::function<void(const std::exception_ptr&)> fail);

private:
    static std::vector<std::pair<std::string, std::shared_ptr<platform::Asset>>> Snapshot();
    static void LoadPrefabAsync(const std::string& address, std::function<bool(const platform::ObjectTemplate&)> carries,
                                std::function<void(const std::shared_ptr<platform::ObjectTemplate>&)> done,
                                std::function<void(const std::exception_ptr&)> fail);
};

}  // namespace vantor::core
