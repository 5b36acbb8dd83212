/*
 * Works out where a rectangle lies from its anchors, pivot, size delta and local position, and
 * converts between local, canvas and screen coordinates. Geometry is not stored: each query climbs
 * to the topmost canvas and computes back down through ChildGeometry. What is cached is the
 * parent's type, the sorted component lists and whether a subtree has graphics, each with its own
 * test for being out of date. Setters change fields and mark the layout dirty.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

// Undoes origin and scale. An axis with zero scale gives 0 instead of a division by zero.
Vector2 RectGeometry::ToLocal(Vector2 canvas) const {
    return {scale.x != 0 ? (canvas.x - origin.x) / scale.x : 0, scale.y != 0 ? (canvas.y - origin.y) / scale.y : 0};
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

void RectTransform::SetAnchorMin(Vector2 value) {
    anchorMin_ = value;
    LayoutRebuilder::MarkDirty();
}
void RectTransform::SetAnchorMax(Vector2 value) {
    anchorMax_ = value;
    LayoutRebuilder::MarkDirty();
}
void RectTransform::SetPivot(Vector2 value) {
    pivot_ = value;
    LayoutRebuilder::MarkDirty();
}
// The anchored position is the x and y of the local position; z is kept.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    Vector3 p = localPosition();
    SetLocalPosition({value.x, value.y, p.z});
    LayoutRebuilder::MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 value) {
    sizeDelta_ = value;
    LayoutRebuilder::MarkDirty();
}

// With position 20, sizeDelta 100 and pivot 0.5, offsetMin is -30 and offsetMax is 70.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
// Moves the lower-left corner and keeps the upper-right one. Raising offsetMin by 10 in the
// example above makes the size 90 and the position 25, so the offsets become -20 and 70.
// SetAnchoredPosition marks the layout dirty for both changes.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, Vector2::one() - pivot_));
}
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, pivot_));
}

RectTransform* RectTransform::AsRect(Transform* transform) {
    if (!transform) return nullptr;
    // The exact type is tested first to spare the common case a dynamic_cast; derived classes take
    // the slower route.
    if (typeid(*transform) == typeid(RectTransform)) return static_cast<RectTransform*>(transform);
    return dynamic_cast<RectTransform*>(transform);
}

// The cast is repeated only when the parent pointer differs from the last one seen.
RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    if (p != cachedParent_) {
        cachedParent_ = p;
        cachedParentRect_ = AsRect(p);
    }
    return cachedParentRect_;
}

// Sorts the object's components by role and keeps the result until the component list changes.
// Enabled and destroyed states are not looked at, so callers must test them. The reference points
// to a member that a later call may refill, so don't hold it across component changes.
const LayoutComponents& RectTransform::layoutComponents() const {
    const GameObject* go = gameObject();
    if (!go) {
        layout_ = {};
        layoutKey_.Reset();
        return layout_;
    }
    const auto& list = go->components();
    if (layoutKey_.Matches(list)) return layout_;
    layoutKey_.Assign(list);
    layout_ = {};
    for (const auto& c : list) {
        Component* raw = c.get();
        if (raw == this) continue;
        // The tests are independent: a layout group lands in both elements and controllers.
        if (auto* e = dynamic_cast<ILayoutElement*>(raw)) layout_.elements.emplace_back(raw, e);
        if (auto* controller = dynamic_cast<ILayoutController*>(raw)) {
            if (dynamic_cast<ContentSizeFitter*>(raw))
                layout_.selfControllers.emplace_back(raw, controller);
            else
                layout_.controllers.emplace_back(raw, controller);
        }
        // The first LayoutElement counts when there are several.
        if (!layout_.layoutElement) layout_.layoutElement = dynamic_cast<LayoutElement*>(raw);
        if (auto* group = dynamic_cast<CanvasGroup*>(raw)) layout_.groups.push_back(group);
        if (auto* graphic = dynamic_cast<Graphic*>(raw)) layout_.graphics.push_back(graphic);
    }
    return layout_;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Keeps overwriting the result on the way up, so the topmost canvas wins over nested ones.
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (r->ownCanvas_) found = r->ownCanvas_;
    return found;
}

// Under a parent 200 wide starting at x = 0, anchors 0 to 1, sizeDelta -20, position 0 and pivot
// 0.5 give edges at 10 and 190. The width is 180, the pivot lies at 100 and the local rect starts
// at -90.
RectGeometry RectTransform::ChildGeometry(const RectGeometry& parent) const {
    const Rect& p = parent.rect;
    Vector2 size = parent.rect.size();
    Vector2 min{p.x + anchorMin_.x * size.x, p.y + anchorMin_.y * size.y};
    Vector2 max{p.x + anchorMax_.x * size.x, p.y + anchorMax_.y * size.y};
    min += offsetMin();
    max += offsetMax();
    Vector2 own = max - min;
    Vector2 pivotPos = min + Vector2::Scale(pivot_, own);
    RectGeometry g;
    // The local rect has the pivot at its origin and leaves out scale, which is carried separately
    // in g.scale.
    g.rect = Rect(-pivot_.x * own.x, -pivot_.y * own.y, own.x, own.y);
    g.origin = parent.ToCanvas(pivotPos);
    Vector3 s = localScale();
    g.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return g;
}

namespace {
// The chain from a rect transform up to its topmost rect-transform ancestor, on the stack for
// ordinary depths.
struct Chain {
    // The first 48 entries need no allocation; index 48 is more[0].
    std::array<const RectTransform*, 48> fixed{};
    std::vector<const RectTransform*> more;
    size_t size = 0;
    void Push(const RectTransform* r) {
        if (size < fixed.size())
            fixed[size] = r;
        else
            more.push_back(r);
        ++size;
    }
    const RectTransform* operator[](size_t i) const { return i < fixed.size() ? fixed[i] : more[i - fixed.size()]; }
};
}  // namespace

RectGeometry RectTransform::geometry() const {
    // The chain up to the root canvas (or the topmost rect transform), then down again.
    Chain chain;
    size_t rootIndex = size_t(-1);
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        chain.Push(r);
        if (r->ownCanvas_) rootIndex = chain.size - 1;
    }
    RectGeometry g;
    size_t start;
    if (rootIndex != size_t(-1)) {
        g = chain[rootIndex]->ownCanvas_->RootGeometry();
        // The canvas already has its geometry, so the descent begins with the entry below it. For
        // the root canvas itself the index is 0 and the loop does not run.
        start = rootIndex;
    } else {
        start = chain.size;  // the top one sits on a zero-sized parent at the origin
        g.rect = Rect();
    }
    for (size_t i = start; i-- > 0;) g = chain[i]->ChildGeometry(g);
    return g;
}

// Walks the whole chain on each call; keep the result when several values are needed.
Rect RectTransform::rect() const { return geometry().rect; }

Vector2 RectTransform::parentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};
}

// The anchors already contribute their share of the parent. For a size of 150 in a parent of 200
// with anchors 0.25 to 0.75, that share is 100, so sizeDelta becomes 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = int(axis);
    Vector2 sd = sizeDelta_;
    Set(sd, a, size - Get(parentSize(), a) * (Get(anchorMax_, a) - Get(anchorMin_, a)));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchorValue = end ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_;
    Set(amin, axis, anchorValue);
    Set(amax, axis, anchorValue);
    anchorMin_ = amin;
    anchorMax_ = amax;
    Vector2 sd = sizeDelta_;
    Set(sd, axis, size);
    sizeDelta_ = sd;
    Vector2 pos = anchoredPosition();
    float p = Get(pivot_, axis);
    // An inset of 10, size 40 and pivot 0.5 give 30 from the left or bottom edge and -30 from the
    // right or top one, where positions inside the parent are negative.
    Set(pos, axis, end ? -inset - size * (1 - p) : inset + size * p);
    SetAnchoredPosition(pos);
}

// Canvas units times the scale factor give pixels; without a canvas the factor is 1.
Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::screenPosition() const {
    Canvas* c = rootCanvas();
    return canvasPosition() * (c ? c->scaleFactor() : 1.0f);
}

// Moves the pivot to a canvas point by shifting the anchored position. Non-finite points are
// ignored, as is a zero scale, which would make the division below impossible.
void RectTransform::SetCanvasPosition(Vector2 canvasPoint) {
    if (!std::isfinite(canvasPoint.x) || !std::isfinite(canvasPoint.y)) return;
    RectGeometry g = geometry();
    // The parent's accumulated scale turns anchored units into canvas units.
    Vector3 own = localScale();
    // If the accumulated scale is 1 and the own scale 0.5, the parent's is 2, so a move of 20
    // canvas units changes the anchored position by 10.
    float sx = own.x != 0 ? g.scale.x / own.x : 0, sy = own.y != 0 ? g.scale.y / own.y : 0;
    if (sx == 0 || sy == 0) return;
    Vector2 delta = canvasPoint - g.origin;
    SetAnchoredPosition(anchoredPosition() + Vector2{delta.x / sx, delta.y / sy});
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    SetCanvasPosition(screenPoint / s);
}

// Corners run from (xMin, yMin) through (xMin, yMax) and (xMax, yMax) to (xMax, yMin), in canvas
// units; z is the object's own local z.
void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Rect r = canvasRect();
    float z = localPosition().z;
    corners = {Vector3{r.xMin(), r.yMin(), z}, Vector3{r.xMin(), r.yMax(), z}, Vector3{r.xMax(), r.yMax(), z},
               Vector3{r.xMax(), r.yMin(), z}};
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners = {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
               Vector3{r.xMax(), r.yMin(), 0}};
}

// Returns false and leaves localPoint untouched without a root canvas or when its scale factor is
// not positive, NaN included.
bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Canvas* c = rootCanvas();
    if (!c) return false;
    float s = c->scaleFactor();
    if (!(s > 0)) return false;
    localPoint = geometry().ToLocal(screenPoint / s);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // Both the point and the rect are relative to the pivot, so they compare directly.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

namespace {
unsigned long long graphicsGeneration = 1;  // raised by every change that can add a graphic to a subtree
}  // namespace

// Makes the kept answers of all rect transforms stale at once, without walking the tree.
void RectTransform::NoteGraphicsMayHaveChanged() { ++graphicsGeneration; }

// Inactive children and disabled graphics count too, so true does not mean that something is
// drawn.
bool RectTransform::HasGraphicsInSubtree() const {
    if (graphicsGeneration_ == graphicsGeneration) return graphicsInSubtree_;
    bool found = !layoutComponents().graphics.empty();
    // Every child is asked (active or not), so that each one's answer is kept for this generation.
    if (const GameObject* go = gameObject()) {
        const int n = go->childCount();
        for (int i = 0; i < n; ++i) {
            GameObject* child = go->GetChildObject(i);
            const RectTransform* childRect = child ? AsRect(&child->transform()) : nullptr;
            if (childRect && childRect->HasGraphicsInSubtree()) found = true;
        }
    }
    graphicsGeneration_ = graphicsGeneration;
    graphicsInSubtree_ = found;
    return found;
}

void RectTransform::OnEnable() {
    LayoutRebuilder::MarkDirty();
    NoteGraphicsMayHaveChanged();
}
void RectTransform::OnDisable() {
    LayoutRebuilder::MarkDirty();
    NoteGraphicsMayHaveChanged();
}
// Moving a subtree changes what its old and new ancestors contain, so their kept answers must go
// as well.
void RectTransform::OnTransformParentChanged() {
    LayoutRebuilder::MarkDirty();
    NoteGraphicsMayHaveChanged();
}
void RectTransform::OnTransformChildrenChanged() {
    LayoutRebuilder::MarkDirty();
    NoteGraphicsMayHaveChanged();
}

void RectTransform::Describe(json::RecordBuilder<RectTransform>& record) {
    using namespace platform::json;
    // Reading bypasses the setters, so the layout is marked dirty once afterwards.
    record.Base<Transform>()
        .Field("anchorMin", &RectTransform::anchorMin_, WriteVector2, ReadVector2)
        .Field("anchorMax", &RectTransform::anchorMax_, WriteVector2, ReadVector2)
        .Field("pivot", &RectTransform::pivot_, WriteVector2, ReadVector2)
        .Field("sizeDelta", &RectTransform::sizeDelta_, WriteVector2, ReadVector2)
        .AfterRead([](RectTransform&) { LayoutRebuilder::MarkDirty(); });
}

}  // namespace platform::ui
