#pragma once
// Handle of an asynchronous scene load or unload. An operation never completes inside the call
// that starts it: it completes during a later frame (the next frame at the earliest, see
// World::ProcessOperations).
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Scene;

class SceneOperation {
public:
    bool isDone() const { return done_; }
    // 0 until the operation starts, 0.9 while the content is being filled in, 1 when done.
    float progress() const { return progress_; }
    // The failure of a failed operation, else null.
    std::exception_ptr error() const { return error_; }
    bool succeeded() const { return done_ && !error_; }
    // The scene loaded (or unloaded); null when a load failed before the scene was made.
    std::shared_ptr<Scene> scene() const { return scene_; }
    // Runs when the operation completes, or at once when it already has. Callbacks run in
    // registration order; an exception from one is logged and the others still run.
    void OnCompleted(std::function<void(SceneOperation&)> callback);

    // Used by the scene manager.
    void SetProgress(float value) { progress_ = value; }
    void SetScene(std::shared_ptr<Scene> scene) { scene_ = std::move(scene); }
    void Complete(std::exception_ptr error);

private:
    bool done_ = false;
    float progress_ = 0;
    std::exception_ptr error_;
    std::shared_ptr<Scene> scene_;
    std::vector<std::function<void(SceneOperation&)>> callbacks_;
};

}  // namespace platform
