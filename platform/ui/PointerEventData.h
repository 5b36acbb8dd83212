#pragma once
// The state of one pointer (the mouse or a finger) as handlers see it. Positions are screen
// pixels with the origin at the lower left. Object references are weak: they read as empty once
// the object is destroyed.
#include <vector>

#include "platform/ui/RaycastResult.h"

namespace platform::ui {

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;          // since the previous frame's position
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the object under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress; // the object hit at the press
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // A handler may mark the event used; dispatch goes on regardless.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace platform::ui
