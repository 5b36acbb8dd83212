#pragma once
// Where the tests' swipe drags end: each starts at the screen point (100, 100) and ends 30 pixels
// away in the swipe's screen direction.
#include "platform/math/Vector.h"
#include "tools/levels/SwipeDirection.h"

namespace leveltest {

inline platform::Vector2 DragEnd(tessary::tools::SwipeDirection d) {
    using tessary::tools::SwipeDirection;
    switch (d) {
        case SwipeDirection::Right: return {130, 100};
        case SwipeDirection::Left: return {70, 100};
        case SwipeDirection::Forward: return {100, 130};
        case SwipeDirection::Back: return {100, 70};
    }
    return {100, 100};
}

}  // namespace leveltest
