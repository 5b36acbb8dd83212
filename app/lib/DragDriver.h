#pragma once
// Makes swipes as a finger would: each queued swipe becomes a pointer drag pushed into the input
// system over three frames (press, a move of `length` screen pixels in the swipe's screen direction,
// release), one drag after another. The arrow keys queue the same drags (left, right, up = forward,
// down = back), so the keyboard plays through exactly the input path that the mouse and touches take.
//
// A drag starts at the screen's centre, or at the first of a few points around it that is not over
// UI (a press that begins over UI makes no swipe). Taps (press and release at a point, for buttons)
// go through the same queue.
#include <deque>

#include "platform/math/Vector.h"
#include "platform/runtime/CallbackList.h"
#include "tools/levels/SwipeDirection.h"

namespace platform {
class InputSystem;
class Runtime;
}  // namespace platform

namespace tessary::app {

class DragDriver {
public:
    static constexpr float DefaultLength = 60;

    DragDriver() = default;
    ~DragDriver();
    DragDriver(const DragDriver&) = delete;
    DragDriver& operator=(const DragDriver&) = delete;

    // Drives the input system from the runtime's Controls slot (events pushed in one frame are
    // seen by the game in the next one). `arrowKeys`: arrow keys queue drags.
    void Attach(platform::Runtime& runtime, platform::InputSystem& input, bool arrowKeys);
    void Detach();

    void Queue(tools::SwipeDirection direction);
    // A press and a release at a screen point in two frames (a click on what lies there).
    void QueueTap(platform::Vector2 point);
    // No drag queued or under way.
    bool Idle() const { return queue_.empty() && step_ < 0; }
    // Drags pushed to the end (released).
    int Finished() const { return finished_; }

    float length = DefaultLength;

    // The screen vector of a swipe of `length` pixels (screen y grows upwards).
    static platform::Vector2 ScreenDelta(tools::SwipeDirection direction, float length);

    // One frame of driving (called from the Controls slot).
    void Frame();

private:
    platform::Vector2 StartPoint() const;

    platform::Runtime* runtime_ = nullptr;
    platform::InputSystem* input_ = nullptr;
    platform::CallbackToken hook_ = 0;
    bool arrowKeys_ = false;
    struct Gesture {
        bool tap = false;
        tools::SwipeDirection direction = tools::SwipeDirection::Right;
        platform::Vector2 point;
    };
    std::deque<Gesture> queue_;
    int step_ = -1;  // < 0: no drag under way; 0 press pushed, 1 move pushed
    platform::Vector2 from_, to_;
    int finished_ = 0;
};

}  // namespace tessary::app
