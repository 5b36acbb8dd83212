#pragma once
// One raw input event as the input system queues it. Pointer positions are screen pixels with the
// origin at the lower left (y up).
#include <string>

#include "platform/math/Vector.h"

namespace platform {

enum class InputEventType { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Scroll };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position;  // pointer events
    int button = 0;    // pointer down / up: 0 primary, 1 secondary, 2 middle
    std::string key;   // key events: the normalised key name
    Vector2 scroll;    // scroll events
};

}  // namespace platform
