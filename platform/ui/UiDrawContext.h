#pragma once
// What a graphic needs to add itself to a draw list: the list, the root canvas's scale factor
// (pixels per canvas unit) and the screen height (the draw list's y points down from the top).
#include "platform/gfx/DrawList.h"
#include "platform/math/Rect.h"

namespace platform::ui {

struct UiDrawContext {
    gfx::DrawList* list = nullptr;
    float scale = 1;
    float screenHeight = 0;

    // A canvas rectangle (lower-left origin, y up) as a draw-list rectangle (top-left, y down).
    Rect ToPixels(const Rect& canvas) const {
        return {canvas.x * scale, screenHeight - (canvas.y + canvas.height) * scale, canvas.width * scale,
                canvas.height * scale};
    }
    Vector2 ToPixels(Vector2 canvas) const { return {canvas.x * scale, screenHeight - canvas.y * scale}; }
};

}  // namespace platform::ui
