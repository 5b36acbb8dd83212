#pragma once
// Where scene content comes from. The asset layer registers one with SceneManager::SetSource.
#include <exception>
#include <functional>
#include <string>

namespace platform {

class Scene;

class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    // Fills `scene` (already created, loaded and empty; new objects go into it because it is made
    // the target scene while this runs) with the content of `address`, then calls `done` once:
    // with null on success, or with the failure (for instance a NotFoundException for an unknown
    // address). `done` may be called inside this call or later on the main thread. An exception
    // thrown from Populate counts as a failure.
    virtual void Populate(const std::string& address, Scene& scene,
                          std::function<void(std::exception_ptr)> done) = 0;
};

}  // namespace platform
