/*
 * Loads, shares and frees assets by address, and fills scenes from the catalog. Load calls queue
 * work that RunQueue runs from a frame hook; the work goes through Acquire, which shares a loaded
 * asset or creates it and notes the address in a list of held references. Such lists live in
 * operations, in assets for their dependencies and in sceneHeld_ for scenes. GiveBack takes one
 * reference back, and at zero destroys the asset and moves on to its dependencies. Scene loads run
 * through the runtime's scene manager, which calls back into PopulateScene.
 */
#include "platform/assets/AssetSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/BinaryAsset.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/assets/ReferenceScope.h"
#include "platform/assets/TextAsset.h"
#include "platform/base/ContainedPath.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/json/QuickDomReader.h"
#include "platform/json/ObjectIO.h"
#include "platform/runtime/Runtime.h"

#ifndef TESSARY_CONTENT_DIR
// Used when the build defines no folder. It is relative, so it depends on the working directory.
#define TESSARY_CONTENT_DIR "content"
#endif

namespace platform {

namespace {

// The system constructed last. A destructor clears it only when it still points to the system
// being destroyed.
AssetSystem* current = nullptr;

const char* const kLocatorId = "ContentCatalog";

bool ReadFileBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

// The runtime's scene source: builds catalog scenes into the scene being loaded.
class AssetSystem::SceneSource : public ISceneSource {
public:
    explicit SceneSource(AssetSystem& owner) : owner_(&owner) {}
    // Called by the system's destructor, so a Populate that comes later throws instead of reaching
    // a destroyed owner.
    void Detach() { owner_ = nullptr; }
    // The scene is filled before this returns, so done is called at once, with null for success. A
    // failure leaves as an exception, and done is then not called.
    void Populate(const std::string& address, Scene& scene, std::function<void(std::exception_ptr)> done) override {
        if (!owner_) throw InvalidOperationException("The asset system was shut down (scene '" + address + "')");
        owner_->PopulateScene(address, scene);
        done(nullptr);
    }

private:
    AssetSystem* owner_;
};

AssetSystem::AssetSystem(Runtime& runtime, AssetSystemSettings settings)
    : runtime_(runtime),
      settings_(std::move(settings)),
      registry_(settings_.registry ? settings_.registry : &reflect::TypeRegistry::Default()),
      guidRandom_(std::random_device{}()) {
    // A catalog passed in the settings is used as it is. Otherwise none is read here;
    // RequireCatalog reads it on first need, so a bad catalog file does not stop construction.
    if (settings_.contentFolder.empty()) settings_.contentFolder = DefaultContentFolder();
    if (settings_.catalog) {
        catalog_ = settings_.catalog;
        locator_ = std::make_shared<ResourceLocator>(kLocatorId, catalog_);
    }
    hook_ = runtime_.AddHook(FrameSlot::AssetQueue, [this] { RunQueue(); });
    sceneSource_ = std::make_shared<SceneSource>(*this);
    runtime_.scenes().SetSource(sceneSource_);
    current = this;
}

AssetSystem::~AssetSystem() {
    if (current == this) current = nullptr;
    // The runtime may be gone or replaced by now, so its hook, scene source and objects are
    // touched only while it is still the current one.
    const bool runtimeAlive = Runtime::Current() == &runtime_;
    sceneSource_->Detach();
    if (runtimeAlive) {
        runtime_.RemoveCallback(hook_);
        // Someone may have set another source since, and that one must stay.
        if (runtime_.scenes().source() == sceneSource_.get()) runtime_.scenes().SetSource(nullptr);
    }
    // Nothing waits for ever: operations still queued fail.
    auto queue = std::move(queue_);
    // A moved-from container has no guaranteed content, so it is cleared explicitly. The loop then
    // walks a local list that new calls cannot change.
    queue_.clear();
    for (Work& w : queue)
        if (!w.op->isDone() && !w.op->released())
            w.op->Fail(MakeError<InvalidOperationException>("The asset system was shut down"));
    auto loaded = std::move(loaded_);
    loaded_.clear();
    // Each asset is marked whatever its count, keep-loaded ones included. Dependencies are in this
    // same map, so they need no separate walk.
    for (auto& [address, entry] : loaded) entry.asset->MarkDestroyed();
    if (runtimeAlive)
        if (GameObject* holder = holder_.Get()) Object::Destroy(holder);
}

AssetSystem* AssetSystem::Current() { return current; }

std::string AssetSystem::DefaultContentFolder() { return TESSARY_CONTENT_DIR; }

// ---------------------------------------------------------------------------------------------
// Scheduling

std::shared_ptr<AsyncOperation> AssetSystem::Schedule(std::string name, std::function<void(AsyncOperation&)> work) {
    // Nothing runs yet: the caller gets a pending operation and can attach to it before the queue
    // is next run.
    auto op = std::make_shared<AsyncOperation>(std::move(name));
    std::weak_ptr<AsyncOperation> weak = op;
    queue_.push_back(Work{op, [weak, work = std::move(work)] {
                              auto o = weak.lock();
                              // An operation released while still queued is skipped. Running it
                              // would take references that its Release, already past, could no
                              // longer give back.
                              if (!o || o->isDone() || o->released()) return;
                              // Work functions report errors by throwing; whatever they throw
                              // becomes the failure of the operation.
                              try {
                                  work(*o);
                              } catch (...) {
                                  o->Fail(std::current_exception());
                              }
                          }});
    return op;
}

// The sweep comes before the empty-queue test, so references of closed scenes are returned even
// when no load is waiting.
void AssetSystem::RunQueue() {
    SweepUnloadedScenes();
    if (queue_.empty()) return;
    // Work scheduled while the batch runs lands in the emptied queue_ and waits for the next run,
    // so jobs that schedule more jobs cannot keep this loop going for ever.
    auto batch = std::move(queue_);
    queue_.clear();
    for (Work& w : batch) CallGuarded(w.run);
}

// Reads the catalog on first use and makes the locator with it. If reading throws, catalog_ stays
// null and the next call tries again.
const AssetCatalog& AssetSystem::RequireCatalog() {
    if (!catalog_) {
        catalog_ = AssetCatalog::Load(settings_.contentFolder, settings_.catalogFile);
        locator_ = std::make_shared<ResourceLocator>(kLocatorId, catalog_);
    }
    return *catalog_;
}

// ---------------------------------------------------------------------------------------------
// Catalog and locations

std::string AssetSystem::FirstSceneAddress() {
    // An unreadable catalog is logged and gives the same empty address as a catalog that names no
    // first scene, so callers need no try block.
    try {
        return RequireCatalog().firstScene();
    } catch (...) {
        Log::Exception(std::current_exception());
        return {};
    }
}

OperationHandle AssetSystem::InitializeAsync() {
    // Repeated calls share one operation, pending or finished. Only a failed one is replaced,
    // which gives the catalog another try.
    if (!initOperation_ || (initOperation_->status() == AsyncOperationStatus::Failed))
        initOperation_ = Schedule("InitializeAsync", [this](AsyncOperation& op) {
            RequireCatalog();
            op.Succeed(std::any{});
        });
    return OperationHandle(initOperation_);
}

std::vector<std::shared_ptr<ResourceLocator>> AssetSystem::ResourceLocators() const {
    // Asking does not load the catalog: the list is empty until it was read or passed in the
    // settings.
    if (!locator_) return {};
    return {locator_};
}

AsyncOperationHandle<std::vector<ResourceLocation>> AssetSystem::LoadResourceLocations(const std::string& key) {
    auto op = Schedule("LoadResourceLocations " + key, [this, key](AsyncOperation& o) {
        // Called for its side effect: locator_ may be null before it.
        RequireCatalog();
        std::vector<ResourceLocation> out;
        locator_->Locate(key, out);
        o.Succeed(std::move(out));
    });
    return AsyncOperationHandle<std::vector<ResourceLocation>>(op);
}

// ---------------------------------------------------------------------------------------------
// Loads

std::shared_ptr<Asset> AssetSystem::Acquire(const std::string& address, std::vector<std::string>& held) {
    // Sharing adds one to the count and one mention to held, so the list may name an address more
    // than once and each mention is one reference to give back. Acquiring X twice into the same
    // list leaves refs at 2 and X listed twice. An entry whose asset is already destroyed fails
    // this test and is made anew.
    if (auto it = loaded_.find(address); it != loaded_.end() && Asset::IsAlive(it->second.asset)) {
        ++it->second.refs;
        held.push_back(address);
        return it->second.asset;
    }
    const AssetEntry* entry = RequireCatalog().Find(address);
    if (!entry) throw NotFoundException(Format("No asset is known at address '{0}'", address));
    // making_ is the stack of addresses being created. Creating A can call Acquire for what A
    // names, so A -> B -> A finds A here and throws instead of recursing without end. loaded_
    // cannot catch this, since an asset enters it only when complete.
    if (std::find(making_.begin(), making_.end(), address) != making_.end())
        throw InvalidOperationException(Format("The asset '{0}' refers to itself", address));
    making_.push_back(address);
    std::shared_ptr<Asset> asset;
    try {
        asset = Create(*entry);
    } catch (...) {
        // The address must leave the stack on failure too, or a later retry would be reported as a
        // self reference.
        making_.pop_back();
        throw;
    }
    making_.pop_back();
    // Binding after creation lets a name set by the creator stand; only an empty name is filled
    // from the address.
    asset->Bind(address);
    // The count starts at 1 for this caller. Assignment also replaces an entry left by a destroyed
    // asset.
    loaded_[address] = Loaded{asset, 1};
    held.push_back(address);
    return asset;
}

// Drops one reference; an address no longer in the map is ignored, as after ReleaseInstance.
// Example: template T (refs 1) uses picture P, which a handle also holds (refs 2). Giving back T
// destroys it and takes P to 1, so P stays.
void AssetSystem::GiveBack(const std::string& address) {
    auto it = loaded_.find(address);
    if (it == loaded_.end()) return;
    if (--it->second.refs > 0 || it->second.asset->keepLoaded()) return;
    // The local pointer keeps the asset alive past the erase. The entry goes first, so code run by
    // the destruction hook already finds the address not loaded.
    std::shared_ptr<Asset> asset = std::move(it->second.asset);
    loaded_.erase(it);
    asset->MarkDestroyed();
    // Dependencies go back only after the asset is destroyed, so a template's objects are dealt
    // with before the assets they use. Each call may recurse down a whole chain.
    auto dependencies = std::move(asset->dependencies_);
    asset->dependencies_.clear();
    for (const std::string& d : dependencies) GiveBack(d);
}

AsyncOperationHandle<std::shared_ptr<Asset>> AssetSystem::LoadAsset(const std::string& address) {
    auto op = Schedule("LoadAsset " + address, [this, address](AsyncOperation& o) {
        // The addresses are recorded in the operation itself, which is how Release later knows
        // exactly what this load took.
        std::shared_ptr<Asset> asset = Acquire(address, o.heldAddresses);
        o.Succeed(std::move(asset));
    });
    return AsyncOperationHandle<std::shared_ptr<Asset>>(op);
}

AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>> AssetSystem::LoadAssets(const std::string& label) {
    auto op = Schedule("LoadAssets " + label, [this, label](AsyncOperation& o) {
        const AssetCatalog& catalog = RequireCatalog();
        // A label that is declared but carried by nothing passes and gives an empty list; only an
        // unknown label fails.
        if (!catalog.IsLabel(label)) throw NotFoundException(Format("No asset carries the label '{0}'", label));
        std::vector<std::shared_ptr<Asset>> out;
        try {
            for (const AssetEntry* e : catalog.WithLabel(label)) out.push_back(Acquire(e->address, o.heldAddresses));
        } catch (...) {
            // All or nothing: what was acquired before the failing asset goes back at once. The
            // list is cleared so that a later Release does not give the same references back
            // again.
            for (const std::string& a : o.heldAddresses) GiveBack(a);
            o.heldAddresses.clear();
            throw;
        }
        o.Succeed(std::move(out));
    });
    return AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>>(op);
}

AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>> AssetSystem::LoadAssets(
    const std::vector<ResourceLocation>& locations) {
    // The locations are copied into the work, as the caller's list may be gone when it runs. A
    // location listed twice takes two references.
    auto op = Schedule("LoadAssets (" + std::to_string(locations.size()) + " locations)",
                       [this, locations](AsyncOperation& o) {
                           std::vector<std::shared_ptr<Asset>> out;
                           try {
                               for (const ResourceLocation& l : locations) out.push_back(Acquire(l.primaryKey, o.heldAddresses));
                           } catch (...) {
                               for (const std::string& a : o.heldAddresses) GiveBack(a);
                               o.heldAddresses.clear();
                               throw;
                           }
                           o.Succeed(std::move(out));
                       });
    return AsyncOperationHandle<std::vector<std::shared_ptr<Asset>>>(op);
}

AsyncOperationHandle<std::shared_ptr<ObjectTemplate>> AssetSystem::LoadTemplate(const std::string& address) {
    auto op = Schedule("LoadTemplate " + address, [this, address](AsyncOperation& o) {
        // The kind is checked before Acquire, so an address of another kind creates nothing and
        // takes no reference.
        const AssetEntry* entry = RequireCatalog().Find(address);
        if (!entry || entry->kind != AssetKind::Template)
            throw NotFoundException(Format("No object template is known at address '{0}'", address));
        auto made = std::dynamic_pointer_cast<ObjectTemplate>(Acquire(address, o.heldAddresses));
        o.Succeed(std::move(made));
    });
    return AsyncOperationHandle<std::shared_ptr<ObjectTemplate>>(op);
}

void AssetSystem::Release(const OperationHandle& handle) {
    if (!handle.IsValid()) {
        Log::Warning("Release of an invalid operation handle is ignored");
        return;
    }
    AsyncOperation& op = *handle.operation();
    // Marked first, so work still in the queue sees the flag and does nothing.
    op.MarkReleased();
    // Moving the list out means that releasing the same operation again gives back nothing more.
    auto held = std::move(op.heldAddresses);
    op.heldAddresses.clear();
    for (const std::string& address : held) GiveBack(address);
}

// ---------------------------------------------------------------------------------------------
// Making assets

std::string AssetSystem::ReadContent(const AssetEntry& entry) const {
    // Content in memory wins over the file, and then no path is built or checked.
    if (entry.content) return *entry.content;
    std::string path = ContentPath(entry);
    std::string text;
    if (!ReadFileBytes(path, text))
        throw NotFoundException(Format("The file '{0}' of asset '{1}' cannot be read", entry.file, entry.address));
    return text;
}

// Needs catalog_ to be set already; the loading paths get here with an entry found through
// RequireCatalog. Add checked the path only as text, so links are caught here, each time a path is
// about to be used.
std::string AssetSystem::ContentPath(const AssetEntry& entry) const {
    std::string path = catalog_->PathOf(entry);
    if (!RealPathLiesInside(catalog_->contentFolder(), path)) {
        std::string message = Format("The file '{0}' of asset '{1}' is refused: its real path lies outside the content folder",
                                     path, entry.address);
        Log::Error(message);
        throw InvalidOperationException(message);
    }
    return path;
}

// Both ways out guarantee a JSON object, so callers can look up members without testing the type
// again.
json::Dom AssetSystem::ReadDocument(const AssetEntry& entry) const {
    if (entry.document && !entry.content) {
        // Made in code: no text to parse (text given as content stands over it).
        json::Dom made = entry.document();
        if (!made.is_object()) throw InvalidOperationException(Format("The asset '{0}' is not a JSON object", entry.address));
        return made;
    }
    std::string error;
    std::optional<json::Dom> doc = json::ReadDomQuickly(ReadContent(entry), &error);
    if (!doc)
        throw InvalidOperationException(Format("The asset '{0}' is not readable JSON: {1}", entry.address, error));
    if (!doc->is_object()) throw InvalidOperationException(Format("The asset '{0}' is not a JSON object", entry.address));
    return std::move(*doc);
}

// Makes the asset but neither binds nor counts it; Acquire does both once creation has succeeded.
std::shared_ptr<Asset> AssetSystem::Create(const AssetEntry& entry) {
    switch (entry.kind) {
        case AssetKind::DataAsset:
            return CreateDataAsset(entry);
        case AssetKind::Template:
            return CreateTemplate(entry);
        case AssetKind::Scene:
            // A scene fills an existing Scene and yields no asset. This also fails LoadAssets for
            // a label that a scene carries.
            throw InvalidOperationException(Format("The asset '{0}' is a scene: load it with LoadScene", entry.address));
        case AssetKind::Text:
            return std::make_shared<TextAsset>(ReadContent(entry));
        case AssetKind::Texture:
        case AssetKind::AudioClip: {
            // Content in memory has no file, so the path is then empty and a loader has to take
            // the data from the entry.
            std::string path = entry.content ? std::string() : ContentPath(entry);
            if (auto it = loaders_.find(entry.kind); it != loaders_.end() && it->second) {
                std::shared_ptr<Asset> made = it->second(entry, path);
                if (!made)
                    throw InvalidOperationException(Format("The {0} '{1}' could not be decoded",
                                                           AssetKindName(entry.kind), entry.address));
                return made;
            }
            // With no loader set for the kind, the undecoded bytes become the asset.
            std::string bytes = ReadContent(entry);
            return std::make_shared<BinaryAsset>(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
    throw InvalidOperationException(Format("The asset '{0}' has an unknown kind", entry.address));
}

std::shared_ptr<Asset> AssetSystem::CreateDataAsset(const AssetEntry& entry) {
    json::Dom doc = ReadDocument(entry);
    std::string typeName = entry.type;
    // The type in the catalog entry has priority; the document's own member is looked at only when
    // the entry names none.
    if (typeName.empty())
        if (auto t = doc.find("$type"); t != doc.end() && t->is_string()) typeName = t->get<std::string>();
    if (typeName.empty())
        throw InvalidOperationException(Format("The data asset '{0}' names no type", entry.address));
    const reflect::TypeInfo* type = registry_->Find(typeName);
    if (!type)
        throw InvalidOperationException(
            Format("The type '{0}' of data asset '{1}' is not registered", typeName, entry.address));
    reflect::AnyObject made = type->Create();
    // The type may be registered and still not be a data asset, in which case this cast gives
    // null.
    std::shared_ptr<DataAsset> asset = made.As<DataAsset>();
    if (!asset)
        throw InvalidOperationException(
            Format("The type '{0}' of data asset '{1}' cannot be created as a data asset", typeName, entry.address));
    json::ReadOptions options;
    options.registry = registry_;
    std::string address = entry.address;
    options.warning = [address](const std::string& message) { Log::Warning(message + " (data asset '" + address + "')"); };
    json::ReadContext ctx(options);
    std::vector<std::string> held;
    {
        // The codec reads asset references only while a scope is current, so the scope surrounds
        // just the field reading. Its resolver leads back into Acquire: an asset named by a field
        // is loaded here, nested, and its address collected in held.
        ReferenceScope scope;
        scope.SetAssetResolver([this, &held](const std::string& a) { return Acquire(a, held); });
        json::ReadFields(made.Get(), *type, doc, ctx);
    }
    // From here the asset owns the references its fields took, and GiveBack returns them when it
    // destroys the asset.
    asset->dependencies_ = std::move(held);
    return asset;
}

// One holder object carries the templates. It is made on first need, and again whenever holder_
// gives null.
Transform* AssetSystem::TemplateHolder() {
    if (GameObject* holder = holder_.Get()) return &holder->transform();
    GameObject* holder = GameObject::Create("[Templates]");
    // Switched off before anything is put under it, so templates are built below an inactive
    // parent from the start.
    holder->SetActive(false);
    // Templates are shared by address across scenes, so their parent must not go away with the
    // scene that was open when it was made.
    runtime_.scenes().DontDestroyOnLoad(holder);
    holder_.Reset(holder);
    return &holder->transform();
}

std::shared_ptr<Asset> AssetSystem::CreateTemplate(const AssetEntry& entry) {
    json::Dom doc = ReadDocument(entry);
    ObjectTreeReader reader(*registry_, entry.address);
    std::vector<std::string> held;
    reader.SetAssetResolver([this, &held](const std::string& a) { return Acquire(a, held); });
    GameObject* root = nullptr;
    try {
        // The tree is built first, then its fields are read, and activation comes last, when the
        // fields have their values.
        root = reader.AddRoot(doc, TemplateHolder());
        reader.ReadFields();
        reader.Activate();
    } catch (...) {
        // A failed template is undone completely: its objects are destroyed at once, so none stay
        // under the holder, and only then do the assets they may use go back.
        for (GameObject* r : reader.roots()) Object::DestroyImmediate(r);
        for (const std::string& a : held) GiveBack(a);
        throw;
    }
    auto made = std::make_shared<ObjectTemplate>(root);
    made->dependencies_ = std::move(held);
    return made;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void AssetSystem::SweepUnloadedScenes() {
    if (sceneHeld_.empty()) return;
    auto loaded = runtime_.scenes().loadedScenes();
    // The index moves on only past entries that stay. With handles 3, 5, 7 and scene 5 closed, the
    // erase at index 1 brings 7 to index 1, which is tested next.
    for (size_t i = 0; i < sceneHeld_.size();) {
        // Scenes are remembered by handle, not by pointer, because the scene object may no longer
        // exist when its references are returned.
        const int32_t handle = sceneHeld_[i].first;
        bool open = std::any_of(loaded.begin(), loaded.end(), [&](Scene* s) { return s->handle() == handle; });
        if (open) {
            ++i;
            continue;
        }
        // Moved out first, since the erase destroys the stored list.
        auto held = std::move(sceneHeld_[i].second);
        sceneHeld_.erase(sceneHeld_.begin() + long(i));
        for (const std::string& a : held) GiveBack(a);
    }
}

// Runs inside a scene load, through SceneSource. Assets named by the scene are acquired on its
// behalf and noted in sceneHeld_, not in the operation of LoadScene, so releasing that handle does
// not free them.
void AssetSystem::PopulateScene(const std::string& address, Scene& scene) {
    const AssetEntry* entry = RequireCatalog().Find(address);
    if (!entry || entry->kind != AssetKind::Scene)
        throw NotFoundException(Format("No scene is known at address '{0}'", address));
    json::Dom doc = ReadDocument(*entry);
    ObjectTreeReader reader(*registry_, address);
    std::vector<std::string> held;
    reader.SetAssetResolver([this, &held](const std::string& a) { return Acquire(a, held); });
    // Until guard.held is set to null, leaving by an exception gives back each reference taken so
    // far.
    struct GiveBackOnFailure {
        AssetSystem* self;
        std::vector<std::string>* held;
        ~GiveBackOnFailure() {
            if (held)
                for (const std::string& a : *held) self->GiveBack(a);
        }
    } guard{this, &held};
    // A missing or null list is allowed and gives a scene without objects.
    if (auto objects = doc.find("objects"); objects != doc.end() && !objects->is_null()) {
        if (!objects->is_array())
            throw InvalidOperationException(Format("The scene '{0}': \"objects\" must be a list", address));
        for (const json::Dom& node : *objects) reader.AddRoot(node, nullptr);
    }
    reader.ReadFields();
    // The references pass to the scene before activation. If Activate throws, the guard no longer
    // acts, and the sweep returns them once the scene is not among the loaded ones. A scene that
    // took no references gets no entry.
    if (!held.empty()) sceneHeld_.emplace_back(scene.handle(), std::move(held));
    guard.held = nullptr;
    reader.Activate();
}

AsyncOperationHandle<SceneInstance> AssetSystem::LoadScene(const std::string& address, LoadSceneMode mode,
                                                           bool /*activateOnLoad*/, int /*priority*/) {
    // This does not go through Schedule: the scene manager does the work and the operation only
    // mirrors its outcome.
    auto op = std::make_shared<AsyncOperation>("LoadScene " + address);
    auto sceneOp = runtime_.scenes().LoadSceneAsync(address, mode);
    std::weak_ptr<AsyncOperation> weak = op;
    sceneOp->OnCompleted([weak](SceneOperation& s) {
        auto o = weak.lock();
        // If the handle was released or dropped, the result goes nowhere; nothing here cancels the
        // load, so the scene can still open.
        if (!o || o->released()) return;
        if (s.error())
            o->Fail(s.error());
        else
            o->Succeed(SceneInstance{s.scene()});
    });
    return AsyncOperationHandle<SceneInstance>(op);
}

OperationHandle AssetSystem::UnloadScene(const SceneInstance& scene) {
    // Even an invalid instance gives an operation, which fails when the queue runs, so callers
    // meet this error the same way as others.
    if (!scene.IsValid())
        return OperationHandle(Schedule("UnloadScene", [](AsyncOperation&) {
            throw InvalidOperationException("The scene to unload is not loaded");
        }));
    // The address is read before unloading starts, while the scene is sure to exist. The scene's
    // asset references are not touched here; a later sweep returns them.
    auto op = std::make_shared<AsyncOperation>("UnloadScene " + scene.scene->address());
    auto sceneOp = runtime_.scenes().UnloadSceneAsync(*scene.scene);
    std::weak_ptr<AsyncOperation> weak = op;
    sceneOp->OnCompleted([weak](SceneOperation& s) {
        auto o = weak.lock();
        if (!o || o->released()) return;
        if (s.error())
            o->Fail(s.error());
        else
            o->Succeed(std::any{});
    });
    return OperationHandle(op);
}

// ---------------------------------------------------------------------------------------------
// Remote content (none)

AsyncOperationHandle<std::vector<std::string>> AssetSystem::CheckForCatalogUpdates() {
    // This and the three requests below ignore their arguments and succeed with an empty or zero
    // result. They still go through the queue, so callers see them finish later, like a real load.
    auto op = Schedule("CheckForCatalogUpdates", [](AsyncOperation& o) { o.Succeed(std::vector<std::string>{}); });
    return AsyncOperationHandle<std::vector<std::string>>(op);
}

AsyncOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> AssetSystem::UpdateCatalogs(
    const std::vector<std::string>&) {
    auto op = Schedule("UpdateCatalogs",
                       [](AsyncOperation& o) { o.Succeed(std::vector<std::shared_ptr<ResourceLocator>>{}); });
    return AsyncOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>>(op);
}

AsyncOperationHandle<int64_t> AssetSystem::GetDownloadSize(const std::vector<std::string>&) {
    auto op = Schedule("GetDownloadSize", [](AsyncOperation& o) { o.Succeed(int64_t{0}); });
    return AsyncOperationHandle<int64_t>(op);
}

OperationHandle AssetSystem::DownloadDependencies(const std::vector<std::string>&) {
    return OperationHandle(Schedule("DownloadDependencies", [](AsyncOperation& o) { o.Succeed(std::any{}); }));
}

// ---------------------------------------------------------------------------------------------
// Run-time assets, loaders, diagnostics

std::string AssetSystem::NewGuid() {
    uint64_t hi = guidRandom_(), lo = guidRandom_();
    // Replaces bits 12 to 15, the first digit of the third group: low bits 0xABCD become 0x4BCD.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    // Sets the top two bits to 10, so the fourth group starts with 8, 9, a or b: 0xF123 becomes
    // 0xB123.
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
    // 32 hex digits, 4 dashes and the closing zero.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                  unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

void AssetSystem::RegisterGenerated(std::shared_ptr<DataAsset> asset) {
    std::string address;
    // Draws again while the address is taken by a loaded asset or a catalog entry. The catalog is
    // consulted only if it is already there; this does not load it.
    do address = "generated_" + NewGuid();
    while (loaded_.count(address) || (catalog_ && catalog_->Find(address)));
    asset->Bind(address);
    // The flag and a count of 0 go together: loading the address raises the count to 1, and
    // releasing brings it back to 0 without destroying the asset. The asset must not be null.
    asset->SetKeepLoaded(true);
    loaded_[address] = Loaded{std::move(asset), 0};
}

// Ends an asset made by RegisterGenerated, whatever its count; handles that still hold it then see
// a destroyed asset, and their later GiveBack finds no entry. The prefix test refuses catalog
// assets, which end by counting.
bool AssetSystem::ReleaseInstance(const std::string& address) {
    auto it = loaded_.find(address);
    if (it == loaded_.end() || address.rfind("generated_", 0) != 0) return false;
    std::shared_ptr<Asset> asset = std::move(it->second.asset);
    loaded_.erase(it);
    asset->MarkDestroyed();
    return true;
}

// Create asks for a loader only for textures and audio clips. An empty function brings back the
// raw bytes, and assets already loaded stay as they are.
void AssetSystem::SetLoader(AssetKind kind, Loader loader) { loaders_[kind] = std::move(loader); }

bool AssetSystem::IsLoaded(const std::string& address) const {
    auto it = loaded_.find(address);
    return it != loaded_.end() && Asset::IsAlive(it->second.asset);
}

// 0 can mean not loaded, or a generated asset that no one has acquired; IsLoaded tells the two
// apart.
int AssetSystem::ReferenceCount(const std::string& address) const {
    auto it = loaded_.find(address);
    return it == loaded_.end() ? 0 : it->second.refs;
}

}  // namespace platform
