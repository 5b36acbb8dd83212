/*
 * Keeps coroutine routines moving through the frame. Awaiting a wait records in the routine's
 * RoutineState what it waits for and when it began; at each resume point Pass walks the states in
 * start order, asks Due about each and resumes those that are ready. Every ending, whether by
 * return, exception or stop, goes through Finish, which destroys the coroutine and at once resumes
 * the routines that waited for it. Routine steps may start, stop and finish other routines, so
 * depth_ counts the nested steps and passes, and ended states leave routines_ only when it is back
 * at zero.
 */
#include "platform/runtime/RoutineScheduler.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/runtime/FrameTime.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
// Launch sets the promise's state before the first step, so an await inside a started routine
// finds its scheduler here. A coroutine resumed by other means has no state and gets the
// exception.
RoutineScheduler& SchedulerOf(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s || !s->scheduler) throw InvalidOperationException("A routine wait was awaited outside a started routine");
    return *s->scheduler;
}
}  // namespace

// ---- waits ------------------------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::NextFrame);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::EndOfFrame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::FixedUpdate);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::Realtime, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::Until, 0, std::move(predicate));
}
void WaitWhile::await_suspend(Routine::Handle h) {
    SchedulerOf(h).Arm(*h.promise().state, RoutineWait::While, 0, std::move(predicate));
}

// Returning false from a bool await_suspend resumes the parent immediately, so a child that ends
// in its first step costs the parent no frame.
bool Routine::Awaiter::await_suspend(Handle parent) {
    return SchedulerOf(parent).StartChild(*parent.promise().state, std::move(routine));
}

// The handle holds the state weakly: once the scheduler has dropped an ended routine the lock
// fails, which also reads as not running.
bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock(); s && s->scheduler) s->scheduler->Stop(*this);
}

// True skips the suspension. A target that has already ended will not walk its waiters again, so
// suspending on it would leave the waiter without a wake-up.
bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->finished || s->stopped;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) {
    SchedulerOf(waiter).WaitFor(*waiter.promise().state, target.lock());
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw InvalidOperationException("No runtime is current: routines cannot be started");
    return runtime->routines().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle.Reset();
}

void StopAllRoutines(Component& owner) {
    if (Runtime* runtime = Runtime::Current()) runtime->routines().StopAll(owner);
}

// ---- scheduler --------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(FrameTime& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Example: with frameCount 5 between frames this gives 4, so a NextFrame wait armed there is due
// in frame 5 (4 < 5) and not one frame later.
int64_t RoutineScheduler::CurrentFrame() const {
    // Between frames a wait counts as asked for in the frame that just ended.
    return time_.inFrame() ? time_.frameCount() : time_.frameCount() - 1;
}

// Registers the state, then runs the routine's first step before returning, so the returned state
// may already be finished. The promise link and both lists must be in place before Resume, because
// that first step can already await, start a child or stop its owner's routines.
std::shared_ptr<RoutineState> RoutineScheduler::Launch(Component& owner, Routine::Handle handle) {
    auto s = std::make_shared<RoutineState>();
    s->scheduler = this;
    s->handle = handle;
    s->owner = &owner;
    s->ownerRef = owner.weak_from_this();
    s->sequence = nextSequence_++;
    handle.promise().state = s.get();
    routines_.push_back(s);
    byOwner_[&owner].push_back(s);
    Resume(s);
    return s;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.destroyed() || !owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() +
                   "' is inactive!");
        return {};
    }
    // Release hands the coroutine handle over to the state; from here on Finish is what destroys
    // it.
    return RoutineHandle(Launch(owner, routine.Release()));
}

// Starts the child on the parent's owner, so stopping that component's routines reaches both. The
// result goes straight back to await_suspend: true keeps the parent suspended, false lets it go
// on.
bool RoutineScheduler::StartChild(RoutineState& parent, Routine routine) {
    if (!routine.valid() || !parent.owner) return false;
    auto child = Launch(*parent.owner, routine.Release());
    if (child->finished || child->stopped) return false;  // ended in its first step: go on at once
    parent.child = child;
    parent.wait = RoutineWait::Routine;
    // The parent holds the child strongly and the child refers back weakly, so the two states do
    // not keep each other alive.
    child->waiters.push_back(parent.weak_from_this());
    return true;
}

// Unlike StartChild this leaves waiter.child unset: the target is only watched, so stopping the
// waiter does not stop it, and several routines can wait for the same target.
void RoutineScheduler::WaitFor(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
    waiter.wait = RoutineWait::Routine;
    if (target) target->waiters.push_back(waiter.weak_from_this());
}

// Stores both the frame and the pass of the request. Due uses the frame to hold timed and
// conditional waits back until a later frame; Pass uses the pass number to keep a wait armed
// during a pass from being served by that same pass.
void RoutineScheduler::Arm(RoutineState& s, RoutineWait wait, double seconds, std::function<bool()> predicate) {
    s.wait = wait;
    s.armedFrame = CurrentFrame();
    s.armedPass = passCounter_;
    s.predicate = std::move(predicate);
    if (wait == RoutineWait::Seconds)
        s.resumeAt = time_.timeAsDouble() + double(seconds);
    else if (wait == RoutineWait::Realtime)
        s.resumeAt = time_.realtimeSinceStartupAsDouble() + double(seconds);
}

// Runs one step, up to the next suspension or the end. The running check matters because resuming
// a coroutine that is already on the call stack is undefined behaviour.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || s->stopped || s->running || !s->handle) return;
    s->running = true;
    // Cleared before the step so that the old wait cannot match again; the step's next await sets
    // a new one.
    s->wait = RoutineWait::None;
    ++depth_;
    s->handle.resume();
    --depth_;
    s->running = false;
    if (std::exception_ptr error = s->handle.promise().error) {
        s->handle.promise().error = nullptr;
        // Rethrown inside the guard so that the error is handled there and does not unwind into
        // Pass or the caller of Start. The routine then ends like any other, and its waiters go
        // on.
        CallGuarded([&] { std::rethrow_exception(error); });
        Finish(s);
        return;
    }
    if (s->stopped || s->handle.done()) Finish(s);
}

// The flag is set first because destroying the coroutine runs the destructors of its locals, and
// these may call back into Stop; the nested call then sees a finished state and returns.
void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->finished = true;
    s->predicate = nullptr;
    if (s->handle) {
        // The state's handle is emptied before destroy, so code reached from those destructors
        // cannot resume or destroy the same coroutine again.
        Routine::Handle h = std::exchange(s->handle, {});
        h.destroy();
    }
    if (s->child) {
        auto child = std::move(s->child);
        // Covers a parent stopped during its child's first step: StopState ran before parent.child
        // was set, so the child is stopped here instead.
        if (s->stopped) StopState(child);
    }
    if (auto it = byOwner_.find(s->owner); it != byOwner_.end()) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](auto& w) {
                                      auto p = w.lock();
                                      return !p || p == s;
                                  }),
                   list.end());
        if (list.empty()) byOwner_.erase(it);
    }
    dirty_ = true;
    // Routines that waited for this one go on now, in the order they started waiting.
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& w : waiters) {
        auto waiter = w.lock();
        // The entry may be stale: the waiter can have ended, been stopped or moved on to another
        // kind of wait since it was added.
        if (!waiter || waiter->finished || waiter->stopped || waiter->wait != RoutineWait::Routine) continue;
        // A waiter with a different child is waiting for that child, not for this routine.
        if (waiter->child && waiter->child != s) continue;
        waiter->child.reset();
        Resume(waiter);
    }
    // Inside a step or pass the list must keep its positions, since Pass walks it by index; the
    // outermost Pass or a later Finish compacts it.
    if (depth_ == 0) Compact();
}

// The routine is marked stopped before its child is, otherwise the child's Finish would find it
// waiting and resume it.
void RoutineScheduler::StopState(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    if (s->child) StopState(s->child);
    // A routine stopped from inside its own step is destroyed when that step returns.
    if (!s->running) Finish(s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.state_.lock();
    if (s && s->scheduler == this) StopState(s);
}

// Works on a copy because each Finish edits the owner's list and erases the map entry when it
// becomes empty.
void RoutineScheduler::StopAll(Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    auto list = it->second;
    for (auto& w : list)
        if (auto s = w.lock()) StopState(s);
}

// The raised depth_ keeps Compact away during the loop, and waiters are dropped before Finish so
// that teardown does not resume routines which are about to be destroyed themselves.
void RoutineScheduler::Clear() {
    ++depth_;
    for (auto& s : std::vector<std::shared_ptr<RoutineState>>(routines_)) {
        s->stopped = true;
        s->running = false;
        s->waiters.clear();
        Finish(s);
    }
    --depth_;
    routines_.clear();
    byOwner_.clear();
}

// Ended states can stay in routines_ until the next Compact, so the flags are counted and not the
// size. A parent waiting for its child counts as two.
size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (auto& s : routines_)
        if (!s->finished && !s->stopped) ++n;
    return n;
}

// Example: a NextFrame wait armed in frame 7 fails 7 < 7 and passes in frame 8. Even a wait of
// zero seconds therefore takes a frame.
bool RoutineScheduler::Due(RoutineState& s, Point point) {
    switch (s.wait) {
        case RoutineWait::NextFrame:
            return point == Point::Frame && s.armedFrame < CurrentFrame();
        case RoutineWait::Seconds:
            return point == Point::Frame && s.armedFrame < CurrentFrame() && time_.timeAsDouble() >= s.resumeAt;
        case RoutineWait::Realtime:
            return point == Point::Frame && s.armedFrame < CurrentFrame() &&
                   time_.realtimeSinceStartupAsDouble() >= s.resumeAt;
        case RoutineWait::EndOfFrame:
            // Has no frame test, so a wait armed during Update ends in the same frame. One armed
            // in the end-of-frame pass itself is held back by armedPass until the next frame's.
            return point == Point::EndOfFrame;
        case RoutineWait::FixedUpdate:
            return point == Point::Fixed;
        case RoutineWait::Until:
        case RoutineWait::While: {
            // Tested before the predicate is called, so a condition is not evaluated in the frame
            // that armed it.
            if (point != Point::Frame || s.armedFrame >= CurrentFrame()) return false;
            bool value = false;
            bool ok = CallGuarded([&] { value = s.predicate ? s.predicate() : true; });
            if (!ok) {
                // A throwing condition ends its routine.
                auto self = s.shared_from_this();
                StopState(self);
                return false;
            }
            return s.wait == RoutineWait::Until ? value : !value;
        }
        default:
            return false;
    }
}

void RoutineScheduler::Pass(Point point) {
    const uint64_t pass = ++passCounter_;
    ++depth_;
    // Routines started during the pass are appended beyond n and are not visited. The second bound
    // in the loop covers a Clear from inside a step, which empties the list.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // A copy, not a reference: a step may start routines and reallocate the vector, and the
        // state has to outlive its own step.
        std::shared_ptr<RoutineState> s = routines_[i];
        // Example: a fixed-update wait armed during pass 12 has armedPass 12 and is skipped by it;
        // pass 13 is the first that can serve it.
        if (s->finished || s->stopped || s->running || s->armedPass >= pass) continue;
        if (s->wait == RoutineWait::None || s->wait == RoutineWait::Routine) continue;
        if (Due(*s, point)) Resume(s);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                    routines_.end());
    dirty_ = false;
}

void RoutineScheduler::ResumeAfterFixedStep() { Pass(Point::Fixed); }
void RoutineScheduler::ResumeFrame() { Pass(Point::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { Pass(Point::EndOfFrame); }

}  // namespace platform
