#pragma once
// The open scenes of a World: the active scene (where new root objects go), the persistent
// "DontDestroyOnLoad" scene, scenes made at run time, and scenes loaded by address through the
// registered ISceneSource.
//
// Loads and unloads are asynchronous: they are queued and carried out by World::ProcessOperations
// at the start of a later frame. Single mode first unloads every other loaded scene except the
// persistent one (their objects are destroyed), then fills the new scene and makes it active.
// Additive mode only adds it. Without a registered source a load fails with a
// NotFoundException "No scene source is registered (scene '<address>')".
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ISceneSource.h"
#include "platform/core/SceneOperation.h"

namespace platform {

class GameObject;
class Scene;
class World;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    Scene& GetActiveScene() const { return *active_; }
    // False for a scene that is not loaded.
    bool SetActiveScene(Scene& scene);
    // The persistent scene ("DontDestroyOnLoad"), made on first use.
    Scene& persistentScene();
    // Every loaded scene, in the order they were made (the persistent one included once made).
    std::vector<Scene*> loadedScenes() const;
    int sceneCount() const { return int(scenes_.size()); }
    // First loaded scene with that name or address, else null.
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByAddress(const std::string& address) const;

    // An empty loaded scene, at once. A name already used by a loaded scene is refused
    // (InvalidOperationException), as the engine does.
    Scene& CreateScene(const std::string& name);
    // Keeps a root object (with its children) across scene changes by moving it to the persistent
    // scene. A non-root object is refused with a warning.
    void DontDestroyOnLoad(GameObject* object);
    // Moves a root object to another loaded scene.
    void MoveGameObjectToScene(GameObject* object, Scene& scene);

    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& address,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and drops it from the loaded scenes. The persistent scene and
    // the last non-persistent loaded scene cannot be unloaded (the operation fails with an
    // InvalidOperationException).
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);

    void SetSource(std::shared_ptr<ISceneSource> source) { source_ = std::move(source); }
    ISceneSource* source() const { return source_.get(); }

    // Where new root objects go: the active scene, or the scene being filled by a source.
    Scene& targetScene() const { return target_ ? *target_ : *active_; }

private:
    friend class World;
    struct Pending {
        enum Kind { Load, Unload } kind;
        std::string address;
        LoadSceneMode mode;
        std::shared_ptr<Scene> scene;
        std::shared_ptr<SceneOperation> operation;
    };
    // Carries out the operations queued before this call.
    void Process();
    void RunLoad(Pending& p);
    void RunUnload(Pending& p);
    void UnloadNow(Scene& scene);
    void Remove(Scene& scene);

    World& world_;
    std::vector<std::shared_ptr<Scene>> scenes_;  // loaded scenes
    Scene* active_ = nullptr;
    Scene* target_ = nullptr;
    std::shared_ptr<Scene> persistent_;
    std::shared_ptr<ISceneSource> source_;
    std::vector<Pending> pending_;
};

}  // namespace platform
