#pragma once
// Routines: C++20 coroutines resumed by the frame loop, bound to the component that runs them.
//
//   Routine Blink(Light& light) {
//       while (true) {
//           light.Toggle();
//           co_await WaitForSeconds(0.5f);
//       }
//   }
//   RoutineHandle h = StartRoutine(*this, Blink(*light));
//
// Rules:
// - The first step runs inside StartRoutine; later steps run at the resume point of the wait they
//   asked for (see Runtime::Step for the frame order). No wait ever resumes inside the step that
//   asked for it, and timed, next-frame and condition waits resume in a later frame.
// - Within one resume point routines resume in the order they were started.
// - A routine stops when its component's object leaves the active hierarchy or the component is
//   destroyed (disabling the component alone does not stop it), and on StopRoutine /
//   StopAllRoutines. A stopped routine's coroutine frame is destroyed and never resumed.
// - An exception thrown by a step is logged at exception level and ends that routine only.
// - Starting a routine on a component whose object is inactive (or destroyed) logs an error
//   and returns an empty handle, as the engine does.
//
// Lifetimes: a routine's frame keeps its parameters (copied or moved in) but not the captures of
// a lambda that is itself the coroutine, nor what reference parameters point at. Pass values, or
// Ref<> handles checked after each wait, rather than capturing.
//
// Waits (co_await them inside a Routine):
//   NextFrame{}                  the next frame, after the updates
//   WaitForSeconds(s)            s seconds of game time (held while the time scale is 0)
//   WaitForSecondsRealtime(s)    s seconds of real time, whatever the time scale
//   WaitForEndOfFrame{}          the end of the current frame, after drawing
//   WaitForFixedUpdate{}         after the next fixed step (and its physics)
//   WaitUntil(pred) / WaitWhile(pred)   checked once per frame from the next frame on
//   another Routine              runs it as a child on the same component; resumes when it ends
//   a RoutineHandle              resumes when that routine ends (at once when it is not running)
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await SubRoutine(): runs it as a child routine.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    Handle handle_;
};

struct Routine::Awaiter {
    Routine routine;
    bool await_ready() const noexcept { return !routine.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // Started and neither finished nor stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    void Reset() { state_.reset(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiter);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// A predicate that throws ends the routine (logged).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Starts a routine on `owner` through the current runtime's scheduler (see the rules above).
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Stops the routine (no effect when it is not running) and clears the handle.
void StopRoutine(RoutineHandle& handle);
// Stops every routine started on `owner`.
void StopAllRoutines(Component& owner);

}  // namespace platform
