#pragma once
// Turns the window's events into input and application events:
//   mouse buttons, moves and the wheel -> the input system's pointer (mouse drag = touch 0), with
//     SDL's top-left window points converted to lower-left screen pixels;
//   keys -> key state (Escape is the back key); typed text and editing keys -> the UI's event system;
//   focus lost / gained -> focus events (losing focus also cancels a held pointer);
//   minimise / restore -> pause / resume;
//   close -> the end of the loop (the app loop then closes the runtime: focus lost, pause, quit).
#include "platform/gfxsdl/WindowEvent.h"

namespace platform {
class InputSystem;
class Runtime;
}  // namespace platform

namespace tessary::app {

struct WindowInputState {
    // Drawing pixels per window point (a desktop that scales the window has more than 1).
    float pixelsPerPointX = 1;
    float pixelsPerPointY = 1;
    bool minimized = false;
    bool resized = false;  // a resize arrived; the loop takes the new size and clears it
};

// False for the close request (the loop ends), true otherwise.
bool ApplyWindowEvent(const platform::gfx::WindowEvent& event, platform::Runtime& runtime,
                      platform::InputSystem& input, WindowInputState& state);

}  // namespace tessary::app
