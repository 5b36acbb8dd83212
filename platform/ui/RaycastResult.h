#pragma once
// One hit of a pointer raycast: the object hit, whether it is UI (a graphic on a canvas) or came
// from a secondary raycaster (3D colliders), and its place in the order of hits.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform::ui {

struct RaycastResult {
    Ref<GameObject> gameObject;
    bool isUI = false;
    float distance = 0;        // secondary raycasters: along the ray
    int sortingOrder = 0;      // of the canvas
    int depth = 0;             // draw index inside the canvas (higher = drawn later)
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace platform::ui
