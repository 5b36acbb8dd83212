#pragma once
// Appends the UI to a draw list: every enabled root canvas active in the hierarchy, in drawing
// order (ascending sortingOrder), each tree in sibling order (parents before children). Graphics
// draw as tinted quads (images), triangles (radial fills) and glyph runs (texts); the alpha of
// CanvasGroups multiplies down the tree; clipping rectangles (RectMask2D, scroll viewports)
// become clip pushes around their subtree. Canvas units (lower-left origin) become draw-list
// pixels (top-left origin) through each canvas's scale factor and the screen height.
// Runs the layout pass first when it is dirty.
#include "platform/gfx/DrawList.h"

namespace platform::ui {

class Canvas;

class UiRenderer {
public:
    static void DrawAll(gfx::DrawList& list);
    static void DrawCanvas(gfx::DrawList& list, Canvas& canvas);
};

}  // namespace platform::ui
