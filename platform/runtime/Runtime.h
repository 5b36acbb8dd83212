#pragma once
// One running engine: its World (objects, scenes), time, routines, application state and the frame
// loop. One runtime is current at a time: the constructor makes it current (and fails with an
// InvalidOperationException while another one is), the destructor tears everything down (every
// object gets OnDisable and OnDestroy, every routine is destroyed) and clears Current(). Tests
// create one per case.
//
// Step(dt) runs one frame, in this order:
//   0. scene operations queued before this frame complete (loads and unloads)
//   1. the pre-frame slots: AssetQueue, Input, UiPointer, Controls
//   2. fixed steps: as many as fit in the game time gained (each: FixedUpdate of every component,
//      the Physics slot, then routines waiting for a fixed step); during a fixed step
//      Time::deltaTime() is fixedDeltaTime and Time::time() is fixedTime
//   3. Start of every component not yet started, then Update, then the slots Network, AppWork
//   4. routines waiting for the next frame, timed waits, conditions
//   5. LateUpdate, then the slots Audio, Autoplay
//   6. drawing (the IRenderer, when one is set)
//   7. routines waiting for the end of the frame
//   8. deferred destruction
//   9. frameCount + 1
// Every component call, callback, hook and routine step runs inside a catch-and-log boundary.
//
// Frame slots: every system that joins the frame attaches its hook to a named slot (FrameSlot
// below), and the slots run in the order of the enum, whatever order the systems attached in.
// Inside one slot hooks run in attach order. A hook attached, or removed, while its phase (one
// of the groups above) runs takes effect from that phase's next run, so work queued for "the next
// frame" from an earlier slot of the same phase still waits a frame.
//
// Start-up: Boot(firstScene) runs the hooks of StartupStage::SubsystemRegistration, then
// BeforeSceneLoad, loads the first scene (when an address is given, through the registered scene
// source, at once) and runs AfterSceneLoad when it is in.
#include <array>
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

// The frame's slots, in the order they run (see above for where each group sits in Step).
enum class FrameSlot {
    // Before the fixed steps.
    AssetQueue,  // the asset system's queue: loads requested earlier complete (AssetSystem)
    Input,       // the input system latches this frame's pointer, touch and key state (InputSystem)
    UiPointer,   // the latched pointer goes to the UI event system (the app's Presentation; reads Input)
    Controls,    // scripted drags and the arrow keys push pointer events, seen from the next frame's
                 // latch (the app's DragDriver)
    // In each fixed step, after FixedUpdate.
    Physics,  // contacts and triggers of the step (PhysicsWorld)
    // After Update.
    Network,  // HTTP polling (HttpClient hooks in at its first request, so it comes before the
              // progress reports on a request: NetworkManager downloads, AssetCache updates)
    AppWork,  // the App's next-frame actions and the boot's restart poll, in attach order
    // After LateUpdate.
    Audio,     // the mixer advances by unscaled time (AudioSystem)
    Autoplay,  // the autoplay reads the settled frame and queues its next swipe (the app's Autoplay)
};
inline constexpr int kFrameSlotCount = int(FrameSlot::Autoplay) + 1;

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

    // Frame hooks: attaches `hook` to `slot` (removal by the returned token through RemoveCallback;
    // an empty hook is not attached and gives token 0).
    CallbackToken AddHook(FrameSlot slot, std::function<void()> hook);
    // Shorthands for tests and one-off work: each attaches to the last slot of its group
    // (Controls, Physics, AppWork, Autoplay). A system that joins every frame names its slot.
    CallbackToken AddPreFrameHook(std::function<void()> hook) { return AddHook(FrameSlot::Controls, std::move(hook)); }
    CallbackToken AddFixedStepHook(std::function<void()> hook) { return AddHook(FrameSlot::Physics, std::move(hook)); }
    CallbackToken AddFrameCallback(std::function<void()> callback) {
        return AddHook(FrameSlot::AppWork, std::move(callback));
    }
    CallbackToken AddLateFrameCallback(std::function<void()> callback) {
        return AddHook(FrameSlot::Autoplay, std::move(callback));
    }
    bool RemoveCallback(CallbackToken token);
    // The number of hooks attached to `slot`.
    size_t HookCount(FrameSlot slot) const { return slots_[size_t(slot)].Count(); }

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
    // Runs the slots first..last over the lists as they stand when the group begins.
    void RunSlots(FrameSlot first, FrameSlot last) const;

    World world_;
    FrameTime time_;
    UnixClock unixClock_;
    Application application_;
    RoutineScheduler routines_;
    std::vector<std::pair<StartupStage, std::function<void()>>> startupHooks_;
    std::array<CallbackList, kFrameSlotCount> slots_;
    std::shared_ptr<IRenderer> renderer_;
    bool booted_ = false;
    bool quitDelivered_ = false;
    bool inStep_ = false;
};

}  // namespace platform
