/*
 * Keeps loaded assets in one process-wide state, in order of arrival and indexed by address,
 * together with the label operations that brought them in. A preload starts the asset system once,
 * locates the label, loads its assets and fills the map from the completion callback; releasing
 * the label undoes both the operation and the map entries. The state belongs to one asset system
 * at a time, and a generation number lets late callbacks notice that the state was cleared since
 * they began. Template loads share the map, while the content-update functions only chain
 * asynchronous requests into promises.
 */
#include "assets/cache/AssetCache.h"

#include <algorithm>
#include <list>
#include <unordered_map>

#include "assets/cache/AssetHandleExtensions.h"
#include "platform/assets/AssetSystem.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

namespace {

using platform::Asset;
using platform::AssetSystem;
using platform::AsyncOperationStatus;

// One label asked for, whether loading, loaded or failed. The addresses are those this label
// itself put in the map, so a label that finds an address already held does not list it.
struct LabelEntry {
    PromisePtr<AssetCache::AssetList> promise;
    std::vector<std::string> addresses;
};

// Everything the cache remembers. A non-null system is the one the handles belong to, and they
// must not be released to another.
struct State {
    // The asset system the cache's contents came from.
    AssetSystem* system = nullptr;
    // A list keeps insertion order, which the snapshots promise, and its iterators survive inserts
    // and erases of other elements, so the index can hold them.
    std::list<std::pair<std::string, std::shared_ptr<Asset>>> assets;
    std::unordered_map<std::string, std::list<std::pair<std::string, std::shared_ptr<Asset>>>::iterator> index;
    // Holds succeeded preloads only, which is how ReleaseAll tells a loaded label from one still
    // running or failed.
    std::vector<std::pair<std::string, platform::OperationHandle>> preloadedOperations;
    std::unordered_map<std::string, LabelEntry> loadedLabels;
    // Shared by the labels, so that the asset system is started by the first preload and later
    // ones wait on the same start.
    IPromisePtr<> initPromise;
    // Bumped by Dispose: completions of an earlier generation change nothing.
    uint64_t generation = 0;

    // The generation is advanced, never reset: a callback that captured 3 finds 4 after a clear
    // and knows that its label entry is gone.
    void Clear() {
        assets.clear();
        index.clear();
        preloadedOperations.clear();
        loadedLabels.clear();
        initPromise = nullptr;
        system = nullptr;
        ++generation;
    }
};

// Allocated once and never destroyed, so a callback that arrives during static destruction still
// finds a live state.
State& S() {
    static State* state = new State();
    return *state;
}

// The current asset system. A cache filled from a system that is no longer the current one is
// forgotten (its handles went with that system).
AssetSystem* CurrentSystem() {
    // The check happens lazily, on the next call that needs the system. Callers capture the
    // generation only after this call, since it may advance it.
    State& s = S();
    AssetSystem* current = AssetSystem::Current();
    if (s.system && s.system != current) {
        // The labels are moved out before Clear and rejected after it, so a handler that runs
        // inside Reject and calls the cache again meets the emptied state and cannot disturb this
        // loop.
        auto pending = std::move(s.loadedLabels);
        s.Clear();
        for (auto& [label, entry] : pending)
            if (entry.promise->CurrentState() == PromiseState::Pending)
                entry.promise->Reject(std::make_exception_ptr(
                    platform::InvalidOperationException("The asset system of label " + label + " is gone")));
    }
    if (current) s.system = current;
    return current;
}

// The address must not be in the map yet. Adding it twice would repoint the index and leave the
// first element in the list, where snapshots would show it and Remove could not reach it.
// PreloadAll checks the index first, and LoadPrefabAsync calls Remove.
void Add(const std::string& address, std::shared_ptr<Asset> asset) {
    State& s = S();
    s.assets.emplace_back(address, std::move(asset));
    s.index[address] = std::prev(s.assets.end());
}

// An unknown address is a no-op. The list element goes first because the index entry holds the
// iterator to it.
void Remove(const std::string& address) {
    State& s = S();
    auto it = s.index.find(address);
    if (it == s.index.end()) return;
    s.assets.erase(it->second);
    s.index.erase(it);
}

std::exception_ptr NoSystem(const std::string& what) {
    return std::make_exception_ptr(platform::InvalidOperationException("No asset system to " + what));
}

}  // namespace

IPromisePtr<AssetCache::AssetList> AssetCache::PreloadAll(const std::string& label) {
    AssetSystem* system = CurrentSystem();
    State& s = S();
    if (auto it = s.loadedLabels.find(label); it != s.loadedLabels.end()) return it->second.promise;

    auto promise = Promise<AssetList>::Create();
    // Registered before anything can fail or complete, so a repeated call gets this promise
    // instead of starting a second load, and the completion callback finds its entry.
    s.loadedLabels[label] = LabelEntry{promise, {}};
    if (!system) {
        promise->Reject(NoSystem("preload label " + label));
        return promise;
    }
    if (!s.initPromise) s.initPromise = AssetHandleExtensions::GetPromise(system->InitializeAsync());

    const uint64_t generation = s.generation;
    // Compares the captured generation with the present one. A stale callback may simply return,
    // because whoever cleared the state has already rejected the pending promises.
    auto stale = [generation] { return S().generation != generation; };
    s.initPromise->Done([promise, label, generation, stale] {
        if (stale()) return;
        AssetSystem* sys = AssetSystem::Current();
        // Turns a throw from locating or starting the load into a rejection, so the caller has one
        // place to look for errors.
        try {
            if (!sys) throw platform::InvalidOperationException("No asset system to preload label " + label);
            auto locators = sys->ResourceLocators();
            std::vector<platform::ResourceLocation> locations;
            if (locators.empty() || !locators.front()->Locate(label, locations))
                throw platform::NotFoundException("No assets found for label: " + label);
            auto handle = sys->LoadAssets(locations);
            // The locations are captured because the result carries no addresses: result i is
            // stored under the primary key of location i.
            handle.Completed([promise, label, locations, stale](const platform::AsyncOperationHandle<AssetList>& h) {
                if (stale()) return;
                if (h.Status() != AsyncOperationStatus::Succeeded) {
                    promise->Reject(AssetHandleExtensions::ErrorOf(h));
                    return;
                }
                State& st = S();
                AssetList result = h.Result();
                // The entry still exists here: ReleaseAll refuses a label without a recorded
                // operation, and a clear would have made this callback stale.
                auto& entry = st.loadedLabels[label];
                for (size_t i = 0; i < locations.size() && i < result.size(); ++i) {
                    const std::string& address = locations[i].primaryKey;
                    // The first holder of an address keeps it. If label A added x and y, and label
                    // B brings y and z, B records only z, and releasing B leaves y in the map.
                    if (st.index.count(address)) continue;
                    entry.addresses.push_back(address);
                    Add(address, result[i]);
                }
                // Recorded before the promise resolves, so a handler of that promise can already
                // call ReleaseAll for this label.
                st.preloadedOperations.emplace_back(label, h);
                promise->Resolve(result);
            });
        } catch (...) {
            promise->Reject(std::current_exception());
        }
    });
    // A failed start of the asset system fails the label instead of leaving it pending.
    s.initPromise->Catch([promise, stale](const std::exception_ptr& error) {
        if (!stale() && promise->CurrentState() == PromiseState::Pending) promise->Reject(error);
    });
    return promise;
}

// Tests presence in the index only: an asset destroyed since it was stored still counts as loaded.
bool AssetCache::Loaded(const std::string& address) { return S().index.count(address) != 0; }

std::shared_ptr<Asset> AssetCache::Find(const std::string& address) {
    State& s = S();
    auto it = s.index.find(address);
    return it == s.index.end() ? nullptr : it->second->second;
}

std::shared_ptr<Asset> AssetCache::GetAsset(const std::string& address, std::string_view typeName) {
    if (address.empty() || address == "null") return nullptr;
    if (auto asset = Find(address)) return asset;
    platform::Log::Error("Cannot get preloaded asset of type '" + std::string(typeName) + "' at address '" + address +
                         "'. Before accessing synchronous link property 'Value', you need to call async method "
                         "AssetCache.Preload(addressable label) or mark asset type with [PrewardAsset]");
    return nullptr;
}

bool AssetCache::TryGetSingletonAddress(const platform::reflect::TypeInfo* type, std::string& address) {
    // Cleared first, so a false answer leaves the address empty and not at the caller's earlier
    // value.
    address.clear();
    if (!type) return false;
    const std::any* mark = type->FindMark(marks::AddrSingleton);
    if (!mark) return false;
    // The pointer form of any_cast gives null instead of throwing when the mark holds something
    // other than a string; the address is then built with an empty folder.
    const auto* folder = std::any_cast<std::string>(mark);
    address = SingletonAddress(folder ? std::string_view(*folder) : std::string_view(), type->Name());
    return true;
}

std::vector<std::pair<std::string, std::shared_ptr<Asset>>> AssetCache::Snapshot() {
    // The copied shared pointers also keep the assets' objects alive while the caller walks the
    // result, even if their label is released meanwhile.
    const auto& assets = S().assets;
    return {assets.begin(), assets.end()};
}

AssetCache::AssetList AssetCache::GetPreloadedAssets() {
    AssetList out;
    for (auto& [address, asset] : S().assets) out.push_back(asset);
    return out;
}

std::vector<std::pair<std::string, std::shared_ptr<Asset>>> AssetCache::GetPrewarmedAssets() { return Snapshot(); }

bool AssetCache::ReleaseAll(const std::string& label) {
    // If the system has changed, this call empties the state, the search below finds nothing and
    // the old handle is not passed to the new system.
    AssetSystem* system = CurrentSystem();
    State& s = S();
    auto op = std::find_if(s.preloadedOperations.begin(), s.preloadedOperations.end(),
                           [&](const auto& entry) { return entry.first == label; });
    if (op == s.preloadedOperations.end()) return false;
    // Copied out because the erase on the next line destroys the stored pair.
    platform::OperationHandle handle = op->second;
    s.preloadedOperations.erase(op);
    if (system) system->Release(handle);
    if (auto it = s.loadedLabels.find(label); it != s.loadedLabels.end()) {
        // Only the addresses this label added are dropped. Erasing the label entry afterwards lets
        // a later PreloadAll load it afresh.
        for (const std::string& address : it->second.addresses) Remove(address);
        s.loadedLabels.erase(it);
    }
    return true;
}

void AssetCache::Dispose() {
    State& s = S();
    AssetSystem* system = AssetSystem::Current();
    // Handles go back only to the system that issued them; if that one is no longer current they
    // are just forgotten by Clear.
    if (system && s.system == system) {
        for (auto& [label, handle] : s.preloadedOperations) {
            try {
                system->Release(handle);
            } catch (...) {
                platform::Log::Exception(std::current_exception());
            }
        }
    }
    // Taken out before Clear, which also advances the generation, so the rejections below run
    // against an empty cache and late completions are already stale.
    auto labels = std::move(s.loadedLabels);
    s.Clear();
    // Nobody waits for ever on a label that was still loading.
    for (auto& [label, entry] : labels)
        if (entry.promise->CurrentState() == PromiseState::Pending)
            entry.promise->Reject(std::make_exception_ptr(
                platform::InvalidOperationException("The asset cache was disposed while label " + label + " loaded")));
}

void AssetCache::LoadAssetAsync(const std::string& address, std::function<void(const std::shared_ptr<Asset>&)> done,
                                std::function<void(const std::exception_ptr&)> fail) {
    AssetSystem* system = CurrentSystem();
    if (!system) return fail(NoSystem("load " + address));
    // Needs no generation check, because the result goes straight to the caller and the map is not
    // touched.
    system->LoadAsset(address).Completed([done, fail](const platform::AsyncOperationHandle<std::shared_ptr<Asset>>& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded)
            done(h.Result());
        else
            fail(AssetHandleExtensions::ErrorOf(h));
    });
}

void AssetCache::LoadPrefabAsync(const std::string& address, std::function<bool(const platform::ObjectTemplate&)> carries,
                                 std::function<void(const std::shared_ptr<platform::ObjectTemplate>&)> done,
                                 std::function<void(const std::exception_ptr&)> fail) {
    AssetSystem* system = CurrentSystem();
    if (!system) return fail(NoSystem("load " + address));
    const uint64_t generation = S().generation;
    system->LoadTemplate(address).Completed(
        [address, carries, done, fail, generation](const platform::AsyncOperationHandle<std::shared_ptr<platform::ObjectTemplate>>& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) return fail(AssetHandleExtensions::ErrorOf(h));
            // If the state was cleared during the load, the caller still gets its template, but
            // the map of the newer generation is left alone.
            const bool current = S().generation == generation;
            auto stored = std::dynamic_pointer_cast<platform::ObjectTemplate>(Find(address));
            // The stored template is looked up after the load, not before, so one that arrived in
            // the meantime is preferred and callers share the same copy.
            if (stored && !stored->destroyed() && carries(*stored)) return done(stored);
            // Makes room for Add, which needs the address to be free. The replacement therefore
            // moves to the end of the snapshot order.
            if (current) Remove(address);
            auto loaded = h.Result();
            if (!loaded || loaded->destroyed() || !carries(*loaded))
                return fail(std::make_exception_ptr(platform::InvalidOperationException("")));
            if (current) Add(address, loaded);
            done(loaded);
        });
}

IPromisePtr<AssetCache::UpdateInfo> AssetCache::CheckForUpdates() {
    auto promise = Promise<UpdateInfo>::Create();
    auto nothing = [promise] {
        platform::Log::Info("No content to update");
        promise->Resolve(UpdateInfo{});
    };
    AssetSystem* system = CurrentSystem();
    if (!system) {
        nothing();
        return promise;
    }
    system->CheckForCatalogUpdates().Completed([promise, nothing](const platform::AsyncOperationHandle<std::vector<std::string>>& check) {
        // The current system is read again at each step, since it may have changed while the
        // previous request ran.
        AssetSystem* sys = AssetSystem::Current();
        if (!sys || check.Status() != AsyncOperationStatus::Succeeded || check.Result().empty()) return nothing();
        sys->UpdateCatalogs(check.Result())
            .Completed([promise](const platform::AsyncOperationHandle<std::vector<std::shared_ptr<platform::ResourceLocator>>>& update) {
                // A failed update or size request still answers: nothing to download.
                if (update.Status() != AsyncOperationStatus::Succeeded) return promise->Resolve(UpdateInfo{});
                auto locators = update.Result();
                for (auto& locator : locators)
                    if (locator) platform::Log::Info("Received catalog to update: " + locator->LocatorId());
                AssetSystem* s2 = AssetSystem::Current();
                // Only the first locator supplies the keys to measure and download; the others are
                // just logged.
                if (locators.empty() || !locators.front() || !s2) {
                    platform::Log::Info("Empty catalog received");
                    return promise->Resolve(UpdateInfo{});
                }
                std::vector<std::string> keys = locators.front()->Keys();
                s2->GetDownloadSize(keys).Completed([promise, keys](const platform::AsyncOperationHandle<int64_t>& size) {
                    if (size.Status() != AsyncOperationStatus::Succeeded) return promise->Resolve(UpdateInfo{});
                    promise->Resolve(UpdateInfo{keys, size.Result()});
                });
            });
    });
    return promise;
}

IPromisePtr<> AssetCache::DownloadUpdatesIfNeeded(FileDownloadHandler downloadCallback) {
    auto promise = Promise<>::Create();
    CheckForUpdates()->Done([promise, downloadCallback](const UpdateInfo& info) {
        // Size 0 stands for no update, a failed check and content that needs no download alike,
        // and each ends as success.
        if (info.size == 0) return promise->Resolve();
        DownloadUpdates(info.assets, info.size, downloadCallback)->Channel(promise);
    });
    return promise;
}

IPromisePtr<> AssetCache::DownloadUpdates(const std::vector<std::string>& assetsToDownload, int64_t totalSize,
                                          FileDownloadHandler downloadCallback) {
    auto promise = Promise<>::Create();
    AssetSystem* system = CurrentSystem();
    if (!system) {
        promise->Resolve();
        return promise;
    }
    platform::OperationHandle handle = system->DownloadDependencies(assetsToDownload);
    // Progress once per frame until the download ends or its handle goes.
    platform::Runtime* runtime = &system->runtime();
    // The hook must know its own token to remove itself, but the token exists only once AddHook
    // returns; the shared holder is filled then and read by the later calls.
    auto token = std::make_shared<platform::CallbackToken>(0);
    *token = runtime->AddHook(platform::FrameSlot::Network, [handle, totalSize, downloadCallback, runtime, token] {
        if (handle.IsDone()) {
            if (downloadCallback) downloadCallback(totalSize, totalSize);
        } else if (handle.IsValid()) {
            // At a quarter of 4000 bytes this reports 1000 of 4000. The return below keeps the
            // hook for the next frame, while the other paths fall through to its removal.
            if (downloadCallback)
                downloadCallback(static_cast<int64_t>(handle.PercentComplete() * static_cast<float>(totalSize)), totalSize);
            return;
        }
        runtime->RemoveCallback(*token);
    });
    // The hook added above needs no cleanup here: with an invalid handle its first run reaches
    // RemoveCallback.
    if (!handle.IsValid()) {
        promise->Resolve();
        return promise;
    }
    handle.Completed([promise](const platform::OperationHandle&) { promise->Resolve(); });
    return promise;
}

IPromisePtr<int64_t> AssetCache::GetDownloadSize() {
    auto promise = Promise<int64_t>::Create();
    AssetSystem* system = CurrentSystem();
    try {
        // Caught below like any other error, so a missing system is logged and answered with 0.
        if (!system) throw platform::InvalidOperationException("No asset system");
        auto locators = system->ResourceLocators();
        std::vector<platform::ResourceLocation> locations;
        if (locators.empty() || !locators.front()->Locate("Remote", locations) || locations.empty()) {
            promise->Resolve(0);
            return promise;
        }
        std::vector<std::string> keys;
        for (auto& location : locations) keys.push_back(location.primaryKey);
        system->GetDownloadSize(keys).Completed([promise](const platform::AsyncOperationHandle<int64_t>& h) {
            // A failed request also answers 0, so callers cannot tell it from nothing left to
            // download.
            promise->Resolve(h.Status() == AsyncOperationStatus::Succeeded ? h.Result() : 0);
        });
    } catch (...) {
        platform::Log::Error("Error trying to get download size");
        platform::Log::Exception(std::current_exception());
        promise->Resolve(0);
    }
    return promise;
}

}  // namespace vantor::core
