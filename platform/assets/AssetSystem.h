#pragma once
// The addressable-asset system of one runtime: loads assets of the content catalog by address or
// label, object templates and scenes, with operation handles, reference counts and release.
//
//     platform::Runtime runtime;
//     platform::AssetSystem assets(runtime, {.contentFolder = "content"});
//     auto handle = assets.LoadAsset("Configs/Boot");
//     handle.Completed([](auto& h) { auto config = std::dynamic_pointer_cast<BootConfig>(h.Result()); });
//     runtime.Step(1 / 60.f);   // the load completes here, never inside LoadAsset
//
// Timing: every operation completes in a later frame than the call that starts it - asset loads in
// the runtime's AssetQueue slot of the next frame (work queued while the queue runs waits one more
// frame), scene loads and unloads in the scene step at the start of the next frame. The catalog is
// read (once) by the first operation that needs it, or by InitializeAsync.
//
// Reference counts: each succeeded load handle holds one reference to each asset it delivered (a
// label load one per asset). Release(handle) gives them back; when an address has no reference
// left its asset is marked destroyed and dropped, and the next load makes a new one. Releasing a
// handle whose operation is still running cancels its callbacks and gives back what it loads.
//
// Asset references: fields of asset types in data assets, templates and scenes name assets by
// address ({"$asset": "..."}, ReferenceCodec.h). They are loaded with the asset that names them,
// which holds a reference to each until it is itself given back (a scene until it is unloaded).
//
// Scenes: the system is the runtime's scene source, so SceneManager::LoadSceneAsync and
// Runtime::Boot(address) build scenes of the catalog too. A scene document is {"objects": [<object
// node>, ...]}, a template document is one object node (see ObjectTreeReader.h).
//
// Remote content: there is none. The catalogue check answers "nothing new" (an empty list), the
// catalogue update updates nothing, download sizes are 0 and dependency downloads complete (at the
// next frame, like everything else).
//
// One system per runtime, destroyed before it (destroyed after it, it only drops its own state).
// Main thread only.
//
// The app's start:
//     platform::AssetSystem assets(runtime, {.contentFolder = options.contentDir});
//     runtime.Boot(assets.FirstSceneAddress());
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceLocator.h"
#include "platform/assets/SceneInstance.h"
#include "platform/core/SceneManager.h"
#include "platform/json/Dom.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/CallbackList.h"

namespace platform {

class Runtime;
class Scene;

struct AssetSystemSettings {
    // The content folder; "" for the source tree's content/ (DefaultContentFolder()).
    std::string contentFolder;
    // The catalog file inside the content folder.
    std::string catalogFile = "catalog.json";
    // A catalog made in code; when set, no catalog file is read.
    std::shared_ptr<AssetCatalog> catalog;
    // The registry data assets, templates and scenes are created from; the default one when null.
    const reflect::TypeRegistry* registry = nullptr;
};

class AssetSystem {
public:
    // Makes an asset for a picture or an audio clip from its catalog entry and file.
    using Loader = std::function<std::shared_ptr<Asset>(const AssetEntry& entry, const std::string& path)>;

    explicit AssetSystem(Runtime& runtime, AssetSystemSettings settings = {});
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // The system made last, while it lives; null once it is destroyed.
    static AssetSystem* Current();
    static std::string DefaultContentFolder();

    // The catalog's first scene, for Runtime::Boot. Reads the catalog now when it is not read yet
    // (the boot is the engine's own synchronous start); "" with the error logged when it cannot.
    std::string FirstSceneAddress();
    // Reads the catalog once; every later call answers with the same operation (a failed one is
    // tried again).
    OperationHandle InitializeAsync();
    // The catalog's locator once the catalog is read (empty before).
    std::vector<std::shared_ptr<ResourceLocator>> ResourceLocators() const;
    // Locations of a label or an address; an unknown key gives an empty list.
    AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocations(const std::string& key);

    // One asset by address. Unknown address: fails with NotFoundException.
    AsyncOperationHandle<std::shared_ptr<Asset>> LoadAsset(const std::string& address);
    // Every asset carrying the label, in catalog order (a label nothing carries: NotFoundException).
    AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>> LoadAssets(const std::string& label);
    // Every location together, results in the same order. Fails as a whole when one fails.
    AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>> LoadAssets(const std::vector<ResourceLocation>& locations);
    // An object template by address.
    AsyncOperationHandle<std::shared_ptr<ObjectTemplate>> LoadTemplate(const std::string& address);
    // A scene by address; always activated once loaded. `priority` is accepted for the callers'
    // sake: loads complete in the order they were started.
    AsyncOperationHandle<SceneInstance> LoadScene(const std::string& address, LoadSceneMode mode = LoadSceneMode::Single,
                                                  bool activateOnLoad = true, int priority = 100);
    OperationHandle UnloadScene(const SceneInstance& scene);

    // Ends the handle's validity and gives back its references. An invalid handle is ignored with a
    // warning.
    void Release(const OperationHandle& handle);

    // Remote catalogues.
    AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates();
    AsyncOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> UpdateCatalogs(
        const std::vector<std::string>& catalogs = {});
    AsyncOperationHandle<int64_t> GetDownloadSize(const std::vector<std::string>& keys);
    OperationHandle DownloadDependencies(const std::vector<std::string>& keys);

    // A data asset made at run time, registered under a generated address ("generated_" and a new
    // GUID) so that LoadAsset finds it; it stays loaded until ReleaseInstance.
    template <typename T>
        requires std::is_base_of_v<DataAsset, T>
    std::shared_ptr<T> CreateInstance() {
        std::shared_ptr<T> made;
        if (const reflect::TypeInfo* type = registry_->Find<T>()) made = registry_->Create<T>(*type);
        if constexpr (std::is_default_constructible_v<T>)
            if (!made) made = std::make_shared<T>();
        if (made) RegisterGenerated(made);
        return made;
    }
    // Marks a run-time asset destroyed and forgets it. False when the address is not one.
    bool ReleaseInstance(const std::string& address);

    // Decoders for pictures and audio clips (without one, their assets are BinaryAssets).
    void SetLoader(AssetKind kind, Loader loader);

    // Diagnostics and tests.
    bool IsLoaded(const std::string& address) const;
    int ReferenceCount(const std::string& address) const;
    const AssetCatalog* catalog() const { return catalog_.get(); }
    const reflect::TypeRegistry& registry() const { return *registry_; }
    Runtime& runtime() const { return runtime_; }
    // Operations waiting for their completion frame.
    size_t pendingCount() const { return queue_.size(); }

private:
    class SceneSource;
    struct Loaded {
        std::shared_ptr<Asset> asset;
        int refs = 0;
    };
    struct Work {
        std::shared_ptr<AsyncOperation> op;
        std::function<void()> run;
    };

    std::shared_ptr<AsyncOperation> Schedule(std::string name, std::function<void(AsyncOperation&)> work);
    void RunQueue();
    const AssetCatalog& RequireCatalog();
    std::shared_ptr<Asset> Acquire(const std::string& address, std::vector<std::string>& held);
    void SweepUnloadedScenes();
    void GiveBack(const std::string& address);
    std::shared_ptr<Asset> Create(const AssetEntry& entry);
    json::Dom ReadDocument(const AssetEntry& entry) const;
    // The entry's file; one whose real path lies outside the content folder is refused (logged,
    // then InvalidOperationException).
    std::string ContentPath(const AssetEntry& entry) const;
    std::string ReadContent(const AssetEntry& entry) const;
    std::shared_ptr<Asset> CreateDataAsset(const AssetEntry& entry);
    std::shared_ptr<Asset> CreateTemplate(const AssetEntry& entry);
    void PopulateScene(const std::string& address, Scene& scene);
    Transform* TemplateHolder();
    void RegisterGenerated(std::shared_ptr<DataAsset> asset);
    std::string NewGuid();

    Runtime& runtime_;
    AssetSystemSettings settings_;
    const reflect::TypeRegistry* registry_;
    std::shared_ptr<AssetCatalog> catalog_;
    std::shared_ptr<ResourceLocator> locator_;
    std::shared_ptr<AsyncOperation> initOperation_;
    std::shared_ptr<SceneSource> sceneSource_;
    std::map<std::string, Loaded, std::less<>> loaded_;
    std::map<AssetKind, Loader> loaders_;
    // Addresses being made right now (a document that names itself is refused).
    std::vector<std::string> making_;
    // References held by loaded scenes (by scene handle), given back once the scene is unloaded.
    std::vector<std::pair<int32_t, std::vector<std::string>>> sceneHeld_;
    std::vector<Work> queue_;
    CallbackToken hook_ = 0;
    Ref<GameObject> holder_;
    std::mt19937_64 guidRandom_;
};

// A data asset made at run time: registered with the current asset system (see CreateInstance),
// or a plain new object when no system exists.
template <typename T>
    requires std::is_base_of_v<DataAsset, T>
std::shared_ptr<T> CreateDataAsset() {
    if (AssetSystem* system = AssetSystem::Current()) return system->CreateInstance<T>();
    if constexpr (std::is_default_constructible_v<T>)
        return std::make_shared<T>();
    else
        return nullptr;
}

}  // namespace platform
