#pragma once
// One running engine: its World (objects, scenes), time, routines, application state and the frame
// loop. One runtime is current at a time: the constructor makes it current (and fails with an
// InvalidOperationException while another one is), the destructor tears everything down (every
// object gets OnDisable and OnDestroy, every routine is destroyed) and clears Current(). Tests
// create one per case.
//
// Step(dt) runs one frame, in this order:
//   0. scene operations queued before this frame complete (loads and unloads)
//   1. pre-frame hooks (input)
//   2. fixed steps: as many as fit in the game time gained (each: FixedUpdate of every component,
//      the fixed-step hooks (physics), then routines waiting for a fixed step); during a fixed
//      step Time::deltaTime() is fixedDeltaTime and Time::time() is fixedTime
//   3. Start of every component not yet started, then Update, then the frame callbacks
//   4. routines waiting for the next frame, timed waits, conditions
//   5. LateUpdate, then the late frame callbacks
//   6. drawing (the IRenderer, when one is set)
//   7. routines waiting for the end of the frame
//   8. deferred destruction
//   9. frameCount + 1
// Every component call, callback, hook and routine step runs inside a catch-and-log boundary.
//
// Start-up: Boot(firstScene) runs the hooks of StartupStage::SubsystemRegistration, then
// BeforeSceneLoad, loads the first scene (when an address is given, through the registered scene
// source, at once) and runs AfterSceneLoad when it is in.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneOperation.h"
#include "platform/core/World.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/CallbackList.h"
#include "platform/runtime/FrameTime.h"
#include "platform/runtime/IRenderer.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/UnixClock.h"

namespace platform {

enum class StartupStage { SubsystemRegistration = 0, BeforeSceneLoad = 1, AfterSceneLoad = 2 };

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    World& world() { return world_; }
    SceneManager& scenes() { return world_.scenes(); }
    FrameTime& time() { return time_; }
    UnixClock& unixClock() { return unixClock_; }
    Application& application() { return application_; }
    RoutineScheduler& routines() { return routines_; }

    // Start-up.
    void RegisterStartupHook(StartupStage stage, std::function<void()> hook);
    // Runs the start-up stages once (a second call throws InvalidOperationException). Returns the
    // first scene's load (null without an address); its failure is also logged.
    std::shared_ptr<SceneOperation> Boot(const std::string& firstSceneAddress = "");
    bool booted() const { return booted_; }

    // One frame (see above). dt is the frame's real duration in seconds; negative or NaN is 0.
    void Step(float dt);
    // Runs `frames` frames of `dt` each.
    void StepFrames(int frames, float dt);

    // Frame hooks (removal by the returned token through RemoveCallback).
    CallbackToken AddPreFrameHook(std::function<void()> hook);
    CallbackToken AddFixedStepHook(std::function<void()> hook);
    CallbackToken AddFrameCallback(std::function<void()> callback);
    CallbackToken AddLateFrameCallback(std::function<void()> callback);
    bool RemoveCallback(CallbackToken token);

    void SetRenderer(std::shared_ptr<IRenderer> renderer) { renderer_ = std::move(renderer); }
    IRenderer* renderer() const { return renderer_.get(); }

    // Application events; each is delivered only on a change of state (pause twice is once).
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Delivers OnApplicationQuit and onQuit (once) and ends isPlaying.
    void DeliverQuit();
    // As closing the window does: focus lost, pause, quit.
    void Close();

private:
    static void Guard(const std::function<void()>& fn);

    World world_;
    FrameTime time_;
    UnixClock unixClock_;
    Application application_;
    RoutineScheduler routines_;
    std::vector<std::pair<StartupStage, std::function<void()>>> startupHooks_;
    CallbackList preFrame_, fixedStep_, frame_, lateFrame_;
    std::shared_ptr<IRenderer> renderer_;
    bool booted_ = false;
    bool quitDelivered_ = false;
    bool inStep_ = false;
};

}  // namespace platform
