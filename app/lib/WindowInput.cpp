/*
 * Translates one window event per call into pushes to the input system, calls on the current UI
 * event system, or focus and pause changes on the runtime. WindowInputState is shared with the
 * window loop: the loop writes the scale that mouse positions need here, and this code sets the
 * minimized and resized flags that the loop acts on after the batch. Text and editing keys are
 * dropped when there is no current event system.
 */
#include "app/lib/WindowInput.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace tessary::app {

using platform::gfx::WindowEventType;

bool ApplyWindowEvent(const platform::gfx::WindowEvent& e, platform::Runtime& runtime, platform::InputSystem& input,
                      WindowInputState& state) {
    // Scales points to pixels, then flips the vertical axis. With a scale of 2 and a window 600
    // points high, y = 100 becomes 200 from the top of 1200 pixels. The height comes from the
    // event itself, so position and height belong together.
    auto position = [&] {
        const float x = e.x * state.pixelsPerPointX;
        const float y = platform::InputSystem::FromTopLeft(e.y * state.pixelsPerPointY,
                                                           float(e.windowHeight) * state.pixelsPerPointY);
        return platform::Vector2(x, y);
    };
    switch (e.type) {
        case WindowEventType::MouseDown:
        case WindowEventType::MouseUp: {
            const int button = platform::InputSystem::ButtonFromWindow(e.button);
            // A negative result means the input system has no number for this button, so the event
            // is ignored.
            if (button < 0) break;
            const platform::Vector2 p = position();
            if (e.type == WindowEventType::MouseDown)
                input.PushPointerDown(p.x, p.y, button);
            else
                input.PushPointerUp(p.x, p.y, button);
            break;
        }
        case WindowEventType::MouseMove: {
            const platform::Vector2 p = position();
            input.PushPointerMove(p.x, p.y);
            break;
        }
        case WindowEventType::MouseWheel:
            input.PushScroll(e.wheelX, e.wheelY);
            break;
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp: {
            const bool down = e.type == WindowEventType::KeyDown;
            // Repeats are kept out of the key state, so holding a key counts as one press. They
            // still reach the UI below.
            if (!e.repeat) input.PushKey(e.key, down);
            // Editing keys repeat while held, for the selected text field.
            if (down)
                if (auto* events = platform::ui::EventSystem::current()) {
                    using Key = platform::ui::EventSystem::Key;
                    if (e.key == "backspace") events->SendKey(Key::Backspace);
                    if (e.key == "delete") events->SendKey(Key::Delete);
                    if (e.key == "return") events->SendKey(Key::Return);
                }
            break;
        }
        case WindowEventType::TextInput:
            if (auto* events = platform::ui::EventSystem::current()) events->SendTextInput(e.text);
            break;
        case WindowEventType::FocusLost:
            // A button released outside an unfocused window may send no MouseUp here, so the held
            // pointer is cancelled instead of staying down.
            input.PushPointerCancel();
            runtime.SetFocused(false);
            break;
        case WindowEventType::FocusGained:
            runtime.SetFocused(true);
            break;
        case WindowEventType::Minimized:
            // The flag stops the loop from stepping; the runtime is told separately so that the
            // app learns of the pause.
            state.minimized = true;
            runtime.SetPaused(true);
            break;
        case WindowEventType::Restored:
            state.minimized = false;
            runtime.SetPaused(false);
            break;
        case WindowEventType::Resized:
            // Only noted here, because the new scale has to be measured from the window, which
            // this function does not have.
            state.resized = true;
            break;
        case WindowEventType::Close:
            return false;
    }
    return true;
}

}  // namespace tessary::app
