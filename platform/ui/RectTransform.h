#pragma once
// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta.
//
// Coordinates are canvas units with y UP. The anchors are fractions of the parent's rectangle
// (anchorMin = anchorMax: a point; different: the rectangle stretches with the parent). The
// anchored position is the pivot's offset from the anchor reference point (the anchors' point,
// interpolated by the pivot when they are apart). sizeDelta is the size minus the anchors' span.
//
// The local position of a rect transform (Transform::localPosition) IS its anchored position
// (x, y; z is kept as it is): what is read before parenting is what must be written after it to
// put the rectangle back in the same place relative to its anchors. Consequently
// Transform::position() of a UI object sums anchored positions; for where a rectangle really is
// use canvasPosition / screenPosition (its pivot), canvasRect, screenRect or GetWorldCorners, and
// move it to a place with SetCanvasPosition / SetScreenPosition.
//
// Geometry is computed from the parent chain when asked (no stale cache): rect() needs only the
// parents' sizes. A root canvas's rectangle is the screen in canvas units (see Canvas); a rect
// transform without a parent rect transform sits on a zero-sized parent at the origin.
#include <string_view>
#include <array>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/ui/ComponentListKey.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutElement;
class ILayoutController;
class LayoutElement;

// The layout, group and drawing components of an object, found once and looked up again only when the
// object's component list changes (the layout, drawing and raycast walks visit every node each time).
struct LayoutComponents {
    std::vector<std::pair<Component*, ILayoutElement*>> elements;
    std::vector<std::pair<Component*, ILayoutController*>> selfControllers;  // fitters
    std::vector<std::pair<Component*, ILayoutController*>> controllers;      // groups and others
    LayoutElement* layoutElement = nullptr;
    std::vector<CanvasGroup*> groups;  // in component order
    std::vector<Graphic*> graphics;    // in component order
};

// Where a rectangle lies in its root canvas: canvas point = origin + scale * local point (local
// points are relative to the rectangle's pivot; no rotation in UI geometry).
struct RectGeometry {
    Rect rect;             // local, relative to the pivot
    Vector2 origin;        // the pivot in canvas units
    Vector2 scale{1, 1};   // accumulated local scale
    Rect CanvasRect() const {
        return {origin.x + scale.x * rect.x, origin.y + scale.y * rect.y, scale.x * rect.width,
                scale.y * rect.height};
    }
    Vector2 ToCanvas(Vector2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    // Local point of a canvas point (a zero scale gives the pivot).
    Vector2 ToLocal(Vector2 canvas) const;
};

class RectTransform : public Transform {
public:
    static constexpr std::string_view kTypeName = "Platform.RectTransform";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<RectTransform>& record);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    // Keeps the anchored position (the rectangle moves with the pivot).
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    // Lower-left corner relative to the lower-left anchor / upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle relative to the pivot, in its own (unscaled) units.
    Rect rect() const;
    // Size of the parent's rectangle (zero without a parent rect transform).
    Vector2 parentSize() const;
    // Sets the size along an axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectGeometry geometry() const;
    // The rectangle in its root canvas's units (lower-left origin).
    Rect canvasRect() const { return geometry().CanvasRect(); }
    // The rectangle in screen pixels (lower-left origin), through the root canvas's scale factor.
    Rect screenRect() const;
    // The pivot in root-canvas units / in screen pixels (lower-left origin).
    Vector2 canvasPosition() const { return geometry().origin; }
    Vector2 screenPosition() const;
    // Moves the anchored position so that the pivot lands on the point (nothing when the parents'
    // scale is zero or the point is not finite).
    void SetCanvasPosition(Vector2 canvasPoint);
    void SetScreenPosition(Vector2 screenPoint);
    // Corners in canvas units (z = the local z): lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;

    // A screen point (pixels, lower-left origin) in this rectangle's local space (relative to the
    // pivot). False when the rectangle has no root canvas.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The canvas on this object (set by the canvas itself) and the root canvas above.
    Canvas* ownCanvas() const { return ownCanvas_; }
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const;

    // Drawing and raycasts clip children to this rectangle while the count is positive
    // (RectMask2D, a scroll view's viewport).
    bool clipsChildren() const { return clipRefs_ > 0; }
    void AddClipRef() { ++clipRefs_; }
    void RemoveClipRef() {
        if (clipRefs_ > 0) --clipRefs_;
    }

    // The rect transform of a transform, or null (fast for RectTransform itself).
    static RectTransform* AsRect(Transform* transform);
    const LayoutComponents& layoutComponents() const;

    // Whether this object or any below it carries a graphic (enabled or not): the pointer's raycast
    // walk skips a subtree without one, since nothing in it can be hit. Kept per object and worked out
    // again after any change that can add a graphic to a subtree: a graphic or rect transform enabled
    // or disabled (which an object's activation does), a parent or child list changed.
    bool HasGraphicsInSubtree() const;
    // Called by those changes.
    static void NoteGraphicsMayHaveChanged();

    // Geometry from a known parent geometry (the layout and drawing walks go top-down).
    RectGeometry ChildGeometry(const RectGeometry& parent) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;

private:
    friend class Canvas;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Canvas* ownCanvas_ = nullptr;
    int clipRefs_ = 0;
    mutable Transform* cachedParent_ = nullptr;
    mutable RectTransform* cachedParentRect_ = nullptr;
    mutable ComponentListKey layoutKey_;
    mutable LayoutComponents layout_;
    mutable unsigned long long graphicsGeneration_ = 0;  // when graphicsInSubtree_ was worked out
    mutable bool graphicsInSubtree_ = true;
};

}  // namespace platform::ui
