/*
 * Moves work between threads through two buffers: RunOnMainThread appends to the backlog under the
 * lock, and Process swaps the backlog with the drained buffer and runs that batch unlocked. The
 * atomic flags let Process and IsOnMainThread answer without the lock. RunAsync uses neither
 * buffer and starts a detached thread per call.
 */
#include "kernel/dispatcher/Dispatcher.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace vantor::core {

namespace {

struct DispatcherState {
    std::mutex lock;
    // True while the backlog holds actions, so an idle frame step skips the lock.
    std::atomic<bool> queued{false};
    std::atomic<bool> instance{false};
    std::atomic<bool> hasMainThread{false};
    std::atomic<std::thread::id> mainThread{};
    std::vector<Action> backlog;
    std::vector<Action> actions;
    platform::Ref<Dispatcher> component;  // main thread only
    bool processing = false;              // main thread only: a nested Process leaves the running batch alone

    DispatcherState() {
        backlog.reserve(8);
        actions.reserve(8);
    }
};

// Made on first use and never destroyed, so posts made during static destruction stay harmless.
DispatcherState& State() {
    static DispatcherState* state = new DispatcherState();
    return *state;
}

void RunGuarded(const Action& action) noexcept {
    try {
        if (action) action();
    } catch (...) {
        // Logging may itself throw, and an exception leaving this noexcept function would end the
        // program.
        try {
            platform::Log::Exception(std::current_exception());
        } catch (...) {
        }
    }
}

}  // namespace

void Dispatcher::Initialize() {
    auto& s = State();
    if (s.instance.load()) return;
    if (platform::World* world = platform::World::Current()) {
        auto* object = platform::GameObject::Create("Dispatcher");
        auto* dispatcher = object->AddComponent<Dispatcher>();
        world->scenes().DontDestroyOnLoad(object);
        s.component = dispatcher;
    }
    // Set even without a world, so a later call returns early and adds no scene object.
    s.instance.store(true);
}

void Dispatcher::OnDestroy() {
    auto& s = State();
    if (s.component.Get() == this) {
        s.component = nullptr;
        s.instance.store(false);
    }
}

bool Dispatcher::HasInstance() { return State().instance.load(); }

void Dispatcher::RunOnMainThread(Action action) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.backlog.push_back(std::move(action));
    // Set under the same lock that Process clears it under; otherwise a post could land between
    // the swap and the clear and be left waiting unflagged.
    s.queued.store(true);
}

bool Dispatcher::IsOnMainThread() {
    auto& s = State();
    if (!s.instance.load() || !s.hasMainThread.load()) return false;
    return s.mainThread.load() == std::this_thread::get_id();
}

void Dispatcher::RunAsync(std::function<void()> action) {
    std::thread([fn = std::move(action)]() { RunGuarded(Action(fn)); }).detach();
}

void Dispatcher::RunAsync(std::function<void(void*)> action, void* state) {
    // The thread gets only the pointer, so `state` must stay valid until the action ends.
    std::thread([fn = std::move(action), state]() { RunGuarded(Action([&] { fn(state); })); }).detach();
}

void Dispatcher::Process() {
    auto& s = State();
    if (!s.hasMainThread.load()) {
        s.mainThread.store(std::this_thread::get_id());
        // Stored after the id, so a thread that sees this flag also sees the id.
        s.hasMainThread.store(true);
    }
    if (!s.queued.load() || s.processing) return;
    {
        std::lock_guard guard(s.lock);
        // With three actions waiting, the batch gets three and the backlog is empty; a fourth
        // posted by one of them waits for the next step.
        std::swap(s.backlog, s.actions);
        s.queued.store(false);
    }
    // The batch is ours alone now: posts made while it runs go to the new backlog.
    s.processing = true;
    for (auto& action : s.actions) {
        Action current = std::move(action);
        RunGuarded(current);
    }
    s.actions.clear();
    s.processing = false;
}

int Dispatcher::PendingCount() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return static_cast<int>(s.backlog.size());
}

void Dispatcher::ResetForTests() {
    auto& s = State();
    // Declared outside the locked block so the actions are destroyed after unlocking; a destructor
    // that posts would otherwise deadlock.
    std::vector<Action> dropped;
    {
        std::lock_guard guard(s.lock);
        dropped.swap(s.backlog);
        s.backlog.reserve(8);
        s.queued.store(false);
        s.instance.store(false);
        s.component = nullptr;
        s.hasMainThread.store(false);
        s.mainThread.store(std::thread::id{});
    }
}

}  // namespace vantor::core
