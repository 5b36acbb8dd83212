#pragma once
// A secondary raycaster (3D colliders seen through a camera, say). The EventSystem asks every
// registered one after the UI canvases; each appends its hits nearest first.
#include <vector>

#include "platform/ui/RaycastResult.h"

namespace platform::ui {

class IRaycaster {
public:
    virtual ~IRaycaster() = default;
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) = 0;
};

}  // namespace platform::ui
