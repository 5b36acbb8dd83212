/*
 * Plays queued gestures into the input system, pushing at most one pointer event a frame. Queue
 * and QueueTap only append to queue_; Frame, run by the hook that Attach registers, takes the
 * front gesture when step_ is -1 and carries it to its release before it looks at the queue again.
 * Until Attach has set input_, Frame returns at once and queued gestures wait.
 */
#include "app/lib/DragDriver.h"

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Screen.h"
#include "platform/runtime/Runtime.h"

namespace tessary::app {

using tools::SwipeDirection;

DragDriver::~DragDriver() { Detach(); }

void DragDriver::Attach(platform::Runtime& runtime, platform::InputSystem& input, bool arrowKeys) {
    Detach();
    runtime_ = &runtime;
    input_ = &input;
    arrowKeys_ = arrowKeys;
    hook_ = runtime.AddHook(platform::FrameSlot::Controls, [this] { Frame(); });
}

void DragDriver::Detach() {
    // The hook is removed only while the attached runtime is still the current one; otherwise the
    // stored pointer is compared but not followed.
    if (runtime_ && platform::Runtime::Current() == runtime_) runtime_->RemoveCallback(hook_);
    runtime_ = nullptr;
    input_ = nullptr;
    hook_ = 0;
    queue_.clear();
    // Back to idle, so that a later Attach begins with a press and not in the middle of a dropped
    // gesture.
    step_ = -1;
}

void DragDriver::Queue(SwipeDirection direction) { queue_.push_back(Gesture{false, direction, {}}); }

void DragDriver::QueueTap(platform::Vector2 point) { queue_.push_back(Gesture{true, SwipeDirection::Right, point}); }

platform::Vector2 DragDriver::ScreenDelta(SwipeDirection direction, float length) {
    switch (direction) {
        case SwipeDirection::Right: return {length, 0};
        case SwipeDirection::Left: return {-length, 0};
        case SwipeDirection::Forward: return {0, length};
        case SwipeDirection::Back: return {0, -length};
    }
    return {};
}

platform::Vector2 DragDriver::StartPoint() const {
    const float w = float(platform::Screen::width());
    const float h = float(platform::Screen::height());
    const platform::Vector2 candidates[] = {{w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.4f}, {w * 0.5f, h * 0.6f},
                                            {w * 0.3f, h * 0.5f}, {w * 0.7f, h * 0.5f}, {w * 0.5f, h * 0.3f}};
    // The first free candidate wins: on a 1000 x 800 screen (500, 400) is tried first, then (500,
    // 320).
    for (const platform::Vector2& p : candidates)
        if (!input_ || !input_->IsPointOverUi(p)) return p;
    return candidates[0];
}

void DragDriver::Frame() {
    if (!input_) return;
    // The keys read here went down before this frame's latch (the Controls slot runs right after
    // the Input slot), so each press is seen once.
    if (arrowKeys_) {
        using platform::KeyCode;
        if (input_->GetKeyDown(KeyCode::RightArrow)) Queue(SwipeDirection::Right);
        if (input_->GetKeyDown(KeyCode::LeftArrow)) Queue(SwipeDirection::Left);
        if (input_->GetKeyDown(KeyCode::UpArrow)) Queue(SwipeDirection::Forward);
        if (input_->GetKeyDown(KeyCode::DownArrow)) Queue(SwipeDirection::Back);
    }
    switch (step_) {
        case -1: {
            if (queue_.empty()) return;
            const Gesture gesture = queue_.front();
            queue_.pop_front();
            if (gesture.tap) {
                // A tap has no move, so both ends are one point and step 0 is skipped.
                from_ = to_ = gesture.point;
                input_->PushPointerDown(from_.x, from_.y);
                step_ = 1;  // the release follows in the next frame
                return;
            }
            from_ = StartPoint();
            // With a length of 60, Forward from (500, 400) ends at (500, 460). The length is read
            // here, so a change also reaches drags that are still queued.
            const platform::Vector2 delta = ScreenDelta(gesture.direction, length);
            to_ = {from_.x + delta.x, from_.y + delta.y};
            input_->PushPointerDown(from_.x, from_.y);
            step_ = 0;
            return;
        }
        case 0:
            input_->PushPointerMove(to_.x, to_.y);
            step_ = 1;
            return;
        default:
            input_->PushPointerUp(to_.x, to_.y);
            step_ = -1;
            // Taps are counted here as well as swipes.
            ++finished_;
            return;
    }
}

}  // namespace tessary::app
