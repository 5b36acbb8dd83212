#pragma once
// The object world of one runtime: its scenes, the list of components that take part in the
// frame, and the queue of deferred destructions. One World is current at a time (the Runtime
// makes its own current); GameObject::Create uses the current one. Main thread only.
//
// The frame driver (platform/runtime's Runtime::Step) calls, in its documented order:
//   ProcessOperations, RunFixedUpdates, RunStarts, RunUpdates, RunLateUpdates, ProcessDestroyQueue.
// Each call runs the component calls in the order the components were added, each inside a
// catch-and-log boundary. Components added during a pass take part from the next pass on.
// Besides the list of every frame component (Start, application events) the world keeps one list
// per phase (FixedUpdate, Update, LateUpdate) of the components that use it (FramePhasesUsed), so
// a phase walks only those; each list keeps the order of addition.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/SceneManager.h"

namespace platform {

class Component;
class GameObject;
class Object;
class Scene;

// Told when a component stops being able to run routines: its object left the active hierarchy,
// or the component is being destroyed. The routine scheduler implements it.
class IRoutineHost {
public:
    virtual ~IRoutineHost() = default;
    virtual void StopRoutinesOf(Component& component) = 0;
};

class World {
public:
    World();
    // Destroys every remaining object (OnDisable and OnDestroy run) via Shutdown().
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world, or null.
    static World* Current();
    // Makes this world current (a runtime does it); the previous current one is returned.
    World* MakeCurrent();
    // Clears Current() if it is this world.
    void ReleaseCurrent();

    SceneManager& scenes() { return scenes_; }

    // Frame passes.
    void ProcessOperations();
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Carries out every destruction requested since the last call (and those requested by the
    // destruction calls themselves).
    void ProcessDestroyQueue();

    // Application events to every active and enabled component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // Destroys every object of every scene at once (OnDisable, OnDestroy), persistent included.
    void Shutdown();

    void SetRoutineHost(IRoutineHost* host) { routineHost_ = host; }
    IRoutineHost* routineHost() const { return routineHost_; }

    // Every component implementing T on active objects of every loaded scene (persistent one
    // included), scene by scene in load order, each in hierarchy order; and the first of them.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const;
    template <typename T>
    T* FindObjectOfType() const;

    // Number of components taking part in the frame (diagnostics and benchmarks).
    size_t frameComponentCount() const { return frameCount_; }
    // Number of those that take part in `phase` (one of FixedUpdate, Update, LateUpdate).
    size_t phaseComponentCount(FramePhase phase) const;
    // Objects waiting for the end-of-frame destruction.
    size_t pendingDestroyCount() const { return destroyQueue_.size(); }

    // Used by Object::Destroy / DestroyImmediate.
    void RequestDestroy(Object& object);
    void DestroyNow(Object& object);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    // Life-cycle plumbing.
    void OnComponentAdded(Component& component);
    void RunActivation(const std::vector<std::shared_ptr<GameObject>>& objects);
    void RunDeactivation(const std::vector<std::shared_ptr<GameObject>>& objects);
    void RefreshActive(GameObject& object);           // recompute after SetActive / SetParent
    void CollectActiveChanges(GameObject& object, bool parentActive,
                              std::vector<std::shared_ptr<GameObject>>& changed);
    void EnableComponent(Component& component);       // OnEnable if it should run
    void DisableComponent(Component& component);      // OnDisable if OnEnable ran
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void RemoveFromFrame(Component& component);
    void CompactFrameList();
    template <typename Fn>
    void ForEachIn(std::vector<Component*>& list, Fn&& fn);
    template <typename Fn>
    void ForEachFrameComponent(Fn&& fn) {
        ForEachIn(frame_, fn);
    }

    SceneManager scenes_;
    std::vector<Component*> frame_;  // null slots are removed at the next compaction
    std::array<std::vector<Component*>, 3> phases_;  // FixedUpdate, Update, LateUpdate; null slots likewise
    std::vector<Component*> unstarted_;  // frame components whose Start has not run yet
    size_t frameCount_ = 0;
    bool frameDirty_ = false;
    int passDepth_ = 0;
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    // Destroyed objects are released at the end of the frame's destruction step, never inside a
    // call that may still be running on them.
    std::vector<std::shared_ptr<Object>> graveyard_;
    IRoutineHost* routineHost_ = nullptr;
    World* previous_ = nullptr;
    bool shuttingDown_ = false;
};

}  // namespace platform

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

template <typename T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (Scene* scene : const_cast<SceneManager&>(scenes_).loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            auto found = root->GetComponentsInChildren<T>(false);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

template <typename T>
T* World::FindObjectOfType() const {
    for (Scene* scene : const_cast<SceneManager&>(scenes_).loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (T* found = root->GetComponentInChildren<T>(false)) return found;
    return nullptr;
}

}  // namespace platform
