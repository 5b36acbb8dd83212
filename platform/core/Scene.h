#pragma once
// A scene: a named set of root objects. Scenes are made and unloaded through the SceneManager;
// a Scene stays allocated (not loaded) after it is unloaded while a handle to it is held.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, std::string address);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Unique per process, never 0.
    int32_t handle() const { return handle_; }
    const std::string& name() const { return name_; }
    // The address it was loaded from ("" for a scene created at run time).
    const std::string& address() const { return address_; }
    bool isLoaded() const { return loaded_; }
    // The persistent scene of objects kept across scene changes ("DontDestroyOnLoad").
    bool isPersistent() const { return persistent_; }
    int rootCount() const { return int(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    World& world() const { return *world_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class World;
    World* world_;
    int32_t handle_;
    std::string name_;
    std::string address_;
    bool loaded_ = true;
    bool persistent_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace platform
