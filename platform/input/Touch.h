#pragma once
// One finger on the screen, as read in one frame. Positions are screen pixels, origin at the
// lower left, y up.
#include "platform/math/Vector.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    // Movement since the previous frame (zero in the frame the touch began).
    Vector2 deltaPosition;
    int tapCount = 1;
};

}  // namespace platform
