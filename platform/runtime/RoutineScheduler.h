#pragma once
// Runs the routines of one runtime: starts them on their components, resumes them at the frame
// loop's resume points and stops them with their components (it is the World's IRoutineHost).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/runtime/Routine.h"

namespace platform {

class FrameTime;

enum class RoutineWait { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    class RoutineScheduler* scheduler = nullptr;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<Object> ownerRef;
    uint64_t sequence = 0;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;
    std::function<bool()> predicate;
    int64_t armedFrame = 0;
    uint64_t armedPass = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    std::shared_ptr<RoutineState> child;                 // a child routine it awaits and owns
    std::vector<std::weak_ptr<RoutineState>> waiters;    // routines waiting for this one to end
};

class RoutineScheduler final : public IRoutineHost {
public:
    explicit RoutineScheduler(FrameTime& time);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& owner);
    void StopRoutinesOf(Component& component) override { StopAll(component); }
    // Stops and destroys every routine (runtime teardown).
    void Clear();
    // Routines started and not yet ended.
    size_t runningCount() const;

    // Resume points, called by the frame loop.
    void ResumeAfterFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Used by the waits.
    void Arm(RoutineState& state, RoutineWait wait, double seconds = 0, std::function<bool()> predicate = {});
    bool StartChild(RoutineState& parent, Routine routine);
    void WaitFor(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);

private:
    enum class Point { Fixed, Frame, EndOfFrame };
    void Pass(Point point);
    bool Due(RoutineState& s, Point point);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void StopState(const std::shared_ptr<RoutineState>& s);
    std::shared_ptr<RoutineState> Launch(Component& owner, Routine::Handle handle);
    void Compact();
    int64_t CurrentFrame() const;

    FrameTime& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;  // in start order
    std::unordered_map<Component*, std::vector<std::weak_ptr<RoutineState>>> byOwner_;
    uint64_t nextSequence_ = 1;
    uint64_t passCounter_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
