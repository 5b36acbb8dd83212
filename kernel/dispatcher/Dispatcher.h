#pragma once
// The main-thread dispatcher. Any thread posts an action with RunOnMainThread; the actions run on
// the main thread, in posting order, at the dispatcher's next frame step (Process). The state is
// process-wide: one lock guards the backlog and its flag, and the actions run outside the lock.
#include <functional>

#include "kernel/promises/Callback.h"
#include "platform/core/Component.h"

namespace vantor::core {

class Dispatcher : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    // Start-up hook before the first scene: makes the one dispatcher instance, a scene object named
    // "Dispatcher" kept across scene changes, whose per-frame callback runs the frame step. A second
    // call does nothing while that instance lives. With no engine world running, the instance has
    // no scene object and the frame step is driven by calling Process.
    static void Initialize();
    // Appends `action` to the backlog, from any thread, at any time.
    static void RunOnMainThread(Action action);
    // False while there is no instance or no frame step has run yet; else whether the calling
    // thread is the one that ran the first frame step.
    static bool IsOnMainThread();
    // Runs `action` on a worker thread; an exception it throws is written to the engine log.
    static void RunAsync(std::function<void()> action);
    static void RunAsync(std::function<void(void*)> action, void* state);
    // The frame step: records the main thread on first use, then runs the posted batch. Each action
    // runs under its own guard (an exception is logged and the rest still run); none runs twice.
    static void Process();

    // Whether Initialize has run.
    static bool HasInstance();
    // How many actions wait for the next frame step.
    static int PendingCount();
    // Forgets the instance, the recorded main thread and every waiting action (between test cases).
    static void ResetForTests();

    void Update() override { Process(); }
    void OnDestroy() override;
};

}  // namespace vantor::core
