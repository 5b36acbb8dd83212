#pragma once
// What the window's event pump reports, as plain values. Mouse positions are SDL's raw window
// coordinates: origin at the TOP-LEFT, y DOWN, in window points. The input layer converts to its
// lower-left origin with windowHeight: yUp = windowHeight - y.
#include <string>

namespace platform::gfx {

enum class WindowEventType {
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    KeyDown,
    KeyUp,
    TextInput,
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Resized,
    Close,
};

struct WindowEvent {
    WindowEventType type = WindowEventType::MouseMove;
    // Mouse events: position (y down) and the window's height at the time, both in window points.
    float x = 0, y = 0;
    int windowHeight = 0;
    // MouseDown/MouseUp: 1 left, 2 middle, 3 right. MouseMove: the held buttons as bits
    // (1 << (button - 1)).
    int button = 0;
    // MouseWheel: scroll amounts, y positive away from the user.
    float wheelX = 0, wheelY = 0;
    // KeyDown/KeyUp: the key's name in lower case ("escape", "a", "return", "left", "f1", "space").
    std::string key;
    bool repeat = false;
    // TextInput: the typed text in UTF-8.
    std::string text;
    // Resized: the new window size in points.
    int width = 0, height = 0;
};

}  // namespace platform::gfx
