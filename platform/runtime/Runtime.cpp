/*
 * Ties a world, its clock, the routine scheduler and the hook slots into one engine that is
 * advanced by Step. Boot runs the start-up hooks around the first scene's load, Step drives the
 * parts in a fixed order, and the Set and Deliver methods change the application state before
 * telling components and then listeners. User code is called back from nearly all of this, so
 * state flags are set before the calls and hook lists are copied before they run.
 */
#include "platform/runtime/Runtime.h"

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Guarded.h"

namespace platform {

namespace {
Runtime* current = nullptr;
}

// routines_ keeps a reference to time_, which is declared before it and so is constructed first.
// Both checks come before any global is touched, so a failed construction leaves the existing
// runtime current.
Runtime::Runtime() : routines_(time_) {
    if (current) throw InvalidOperationException("Another runtime is current; destroy it first");
    if (World::Current()) throw InvalidOperationException("Another world is current; destroy it first");
    current = this;
    world_.MakeCurrent();
    world_.SetRoutineHost(&routines_);
}

Runtime::~Runtime() {
    // Objects go first (their OnDisable / OnDestroy may still stop routines), then the routines.
    world_.Shutdown();
    routines_.Clear();
    world_.SetRoutineHost(nullptr);
    world_.ReleaseCurrent();
    // Cleared last, so OnDisable and OnDestroy code run by Shutdown can still reach this runtime
    // through Current(), as StopAllRoutines does.
    if (current == this) current = nullptr;
}

Runtime* Runtime::Current() { return current; }

void Runtime::RegisterStartupHook(StartupStage stage, std::function<void()> hook) {
    // Empty hooks are dropped here, since calling an empty std::function throws.
    if (hook) startupHooks_.emplace_back(stage, std::move(hook));
}

std::shared_ptr<SceneOperation> Runtime::Boot(const std::string& firstSceneAddress) {
    if (booted_) throw InvalidOperationException("The runtime is booted already");
    // Set before the hooks run, so a hook that calls Boot again gets the exception; a failed scene
    // load does not reopen Boot either.
    booted_ = true;
    application_.playing_ = true;
    auto runStage = [this](StartupStage stage) {
        // Each stage takes a fresh copy: a hook may register others without upsetting the loop,
        // and those run only if their stage is still to come.
        auto hooks = startupHooks_;
        for (auto& [s, fn] : hooks)
            if (s == stage) CallGuarded(fn);
    };
    runStage(StartupStage::SubsystemRegistration);
    runStage(StartupStage::BeforeSceneLoad);
    if (firstSceneAddress.empty()) {
        runStage(StartupStage::AfterSceneLoad);
        return nullptr;
    }
    auto op = scenes().LoadSceneAsync(firstSceneAddress, LoadSceneMode::Single);
    // The address is captured by value because the callback can outlive the caller's string.
    // AfterSceneLoad runs after a failed load too.
    op->OnCompleted([runStage, address = firstSceneAddress](SceneOperation& o) {
        if (o.error()) Log::Error("The first scene '" + address + "' could not be loaded: " + Describe(o.error()));
        runStage(StartupStage::AfterSceneLoad);
    });
    // The first scene is the engine's own load: it is in before the first frame.
    world_.ProcessOperations();
    return op;
}

void Runtime::Step(float dt) {
    // Thrown before frameEnd exists, so a nested call does not end the outer frame.
    if (inStep_) throw InvalidOperationException("Step called from inside a frame");
    inStep_ = true;
    // Whatever happens inside, the frame ends and the next Step can run.
    struct FrameEnd {
        Runtime& r;
        ~FrameEnd() {
            r.time_.EndFrame();
            r.inStep_ = false;
        }
    } frameEnd{*this};
    time_.BeginFrame(dt);

    world_.ProcessOperations();
    RunSlots(FrameSlot::AssetQueue, FrameSlot::Controls);

    const double fdt = double(time_.fixedDeltaTime());
    // Example: with a step of 0.02, fixed time 0.04 and game time 0.09, steps run to 0.06 and 0.08
    // and then stop, because 0.10 is past 0.09. The remaining 0.01 counts towards the next frame,
    // and a short frame may run no step.
    while (time_.fixedTimeAsDouble() + fdt <= time_.timeAsDouble()) {
        time_.AdvanceFixedTime();
        time_.SetInFixedStep(true);
        world_.RunFixedUpdates();
        RunSlots(FrameSlot::Physics, FrameSlot::Physics);
        // Switched off before the routines resume, so they run outside the fixed step although
        // they belong to the same loop turn.
        time_.SetInFixedStep(false);
        routines_.ResumeAfterFixedStep();
    }

    world_.RunStarts();
    world_.RunUpdates();
    RunSlots(FrameSlot::Network, FrameSlot::AppWork);

    routines_.ResumeFrame();

    world_.RunLateUpdates();
    RunSlots(FrameSlot::Audio, FrameSlot::Autoplay);

    // Guarded so that a failing renderer does not keep the end-of-frame routines and the destroy
    // queue from running.
    if (renderer_) CallGuarded([&] { renderer_->Render(); });

    routines_.ResumeEndOfFrame();

    world_.ProcessDestroyQueue();
}

void Runtime::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

// Both ends are inclusive: AssetQueue to Controls gives begin 0 and end 4, so slots 0 to 3 run.
void Runtime::RunSlots(FrameSlot first, FrameSlot last) const {
    // Copies of the lists are snapshots: what a hook attaches to a later slot of the group waits
    // for the group's next run, as it would in one list.
    const size_t begin = size_t(first), end = size_t(last) + 1;
    std::array<CallbackList::Snapshot, kFrameSlotCount> snapshot;
    for (size_t i = begin; i < end; ++i) snapshot[i] = slots_[i].Take();
    for (size_t i = begin; i < end; ++i) snapshot[i].Run();
}

CallbackToken Runtime::AddHook(FrameSlot slot, std::function<void()> hook) {
    const int index = int(slot);
    // Checked as an int so that a negative value cast to FrameSlot is caught as well; 0 to 8 are
    // valid.
    if (index < 0 || index >= kFrameSlotCount) throw ArgumentException("Unknown frame slot " + std::to_string(index));
    return slots_[size_t(index)].Add(std::move(hook));
}

// The token is tried on each slot in turn until one removes it; false means that no slot had it.
bool Runtime::RemoveCallback(CallbackToken token) {
    for (CallbackList& list : slots_)
        if (list.Remove(token)) return true;
    return false;
}

void Runtime::SetPaused(bool paused) {
    if (application_.paused_ == paused) return;
    // Stored before the broadcast, so callbacks read the new state and a nested call with the same
    // value returns at once.
    application_.paused_ = paused;
    world_.BroadcastApplicationPause(paused);
    CallGuarded([&] { application_.onPause.Raise(paused); });
}

void Runtime::SetFocused(bool focused) {
    if (application_.focused_ == focused) return;
    application_.focused_ = focused;
    world_.BroadcastApplicationFocus(focused);
    CallGuarded([&] { application_.onFocus.Raise(focused); });
}

void Runtime::DeliverQuit() {
    if (quitDelivered_) return;
    // Set before the broadcast so that a quit request from a quit callback does not start a second
    // delivery. playing_ stays true until the callbacks are done.
    quitDelivered_ = true;
    world_.BroadcastApplicationQuit();
    CallGuarded([&] { application_.onQuit.Raise(); });
    application_.playing_ = false;
}

void Runtime::Close() {
    SetFocused(false);
    SetPaused(true);
    DeliverQuit();
}

}  // namespace platform
