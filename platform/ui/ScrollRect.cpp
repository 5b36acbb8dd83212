/*
 * Scrolls a content rectangle behind a viewport, driven by drags, the wheel and a motion step run
 * from LateUpdate. All limits are worked out in the viewport's local space: UpdateBounds caches
 * the view and content rectangles, and CalculateOffset reads those caches to find the correction
 * that closes a gap at an edge. UpdateBounds must therefore run before CalculateOffset, and again
 * after the content moves. Drag handlers place the content directly, while UpdateMotion measures
 * the drag's velocity, continues it or springs back after release, and raises onValueChanged when
 * bounds or position differ from the last recorded ones.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance for pulling past an edge: the result keeps the sign of the overshoot and approaches
// viewSize without reaching it. With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) *
// 100, about 35.5. The negated comparison also turns away a NaN size.
float RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0)) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward target (the engine's SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for large time steps.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Stops at the target instead of passing it, for an approach from either side, and leaves no
    // velocity behind.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    // Makes the next UpdateMotion record a fresh baseline, so the switch to another content is
    // neither reported as scrolling nor measured as drag velocity.
    hasPrev_ = false;
}

// Falls back to this object's own rectangle when no viewport is assigned; null if that is not a
// rect transform either.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject() ? dynamic_cast<RectTransform*>(&transform()) : nullptr;
}

// The clip reference must leave the old viewport before the field changes. It is taken on the new
// one only if one was held before, so a disabled scroll view does not start clipping.
void ScrollRect::SetViewport(RectTransform* viewport) {
    bool attached = static_cast<bool>(clipped_);
    DetachClip();
    viewport_ = viewport;
    if (attached) AttachClip();
    hasPrev_ = false;
}

// Adds at most one reference to the viewport's clip count and remembers in clipped_ who received
// it. DetachClip releases that same object, even if viewport() would now return another.
void ScrollRect::AttachClip() {
    if (clipped_) return;
    if (RectTransform* v = viewport()) {
        v->AddClipRef();
        clipped_ = v;
    }
}

void ScrollRect::DetachClip() {
    if (RectTransform* v = clipped_.Get()) v->RemoveClipRef();
    clipped_ = nullptr;
}

void ScrollRect::OnEnable() { AttachClip(); }

void ScrollRect::OnDisable() {
    DetachClip();
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewport();
    return v ? v->rect() : Rect();
}

// The content's rectangle in the viewport's local space, by way of canvas units.
Rect ScrollRect::contentBounds() const {
    RectTransform* v = viewport();
    RectTransform* c = content_.Get();
    if (!v || !c) return Rect();
    RectGeometry vg = v->geometry();
    Rect cr = c->canvasRect();
    Vector2 lo = vg.ToLocal(cr.min()), hi = vg.ToLocal(cr.max());
    // A negative scale can swap the two corners, so the minimum and the absolute size are taken
    // per axis.
    return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

void ScrollRect::UpdateBounds() {
    // Pending layout may still change sizes, so it is settled before anything is measured.
    LayoutRebuilder::RebuildIfDirty();
    viewBounds_ = viewBounds();
    contentBounds_ = contentBounds();
    RectTransform* c = content_.Get();
    if (!c) return;
    // Content smaller than the view: treat it as the view's size, placed by the content's pivot,
    // so it can neither be dragged nor scrolls away.
    Vector2 size = contentBounds_.size();
    Vector2 center = contentBounds_.center();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Get(viewBounds_.size(), axis) - Get(size, axis);
        if (excess > 0) {
            // The pivot decides which side stays fixed. With a view 300 wide, content from 0 to
            // 100 and pivot 0, the excess is 200 and the center moves from 50 to 150, giving 0 to
            // 300: the left edge holds.
            At(center, axis) -= excess * (Get(pivot, axis) - 0.5f);
            At(size, axis) = Get(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = Rect(center.x - size.x / 2, center.y - size.y / 2, size.x, size.y);
}

// The correction to add after moving the content by `delta`, so that no gap shows inside the view.
// With a view of 0 to 100 and content of 0 to 300, a delta.x of 20 puts the left edge at 20 and
// gives -20. An axis that is switched off gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min(), max = contentBounds_.max();
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewBounds_.xMin())
            offset.x = viewBounds_.xMin() - min.x;
        else if (max.x < viewBounds_.xMax())
            offset.x = viewBounds_.xMax() - max.x;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewBounds_.yMax())
            offset.y = viewBounds_.yMax() - max.y;
        else if (min.y > viewBounds_.yMin())
            offset.y = viewBounds_.yMin() - min.y;
    }
    return offset;
}

// Locks the axes that may not scroll, drops non-finite positions, and refreshes the cached bounds
// after a real move so later offset calculations match.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& eventData, Vector2& local) const {
    RectTransform* v = viewport();
    return v && v->ScreenPointToLocalPoint(eventData.position, local);
}

// A press stops any coasting at once.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // From the press, not from where the drag threshold was passed: the content stays under the
    // finger.
    PointerEventData fromPress = eventData;
    fromPress.position = eventData.pressPosition;
    // If the point cannot be converted, dragging_ stays false and OnDrag ignores the gesture.
    if (!LocalCursor(fromPress, pointerStartLocalCursor_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!LocalCursor(eventData, local)) return;
    UpdateBounds();
    Vector2 pointerDelta = local - pointerStartLocalCursor_;
    // Computed from the drag's start rather than the last frame, so edge corrections do not
    // accumulate and the content follows again when the pointer returns.
    Vector2 position = contentStartPosition_ + pointerDelta;
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // This puts the content exactly at the edge; the elastic case then gives part of the overshoot
    // back. In a view 100 wide, pulling 100 too far right gives an offset of -100, and subtracting
    // about -35.5 leaves the content 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

// velocity_ is kept, so UpdateMotion can carry the movement on.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    // With a single scroll direction, the stronger wheel axis drives it: a scrollDelta of (3, 1)
    // becomes (0, 3) in a vertical-only view.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (eventData.used) return;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Only clamped movement is limited here. Elastic content may pass the edge and is pulled back
    // by UpdateMotion.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    // Lasts until the end of the next UpdateMotion, where it triples the spring time so the pull
    // back is gentler against the wheel.
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

// Unscaled time keeps scrolling independent of the game's time scale.
void ScrollRect::LateUpdate() { UpdateMotion(Time::unscaledDeltaTime()); }

void ScrollRect::UpdateMotion(float dt) {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    // With no delta this is the present overshoot, zero when the content is within its limits.
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
                float p = Get(c->anchoredPosition(), axis);
                At(position, axis) = SmoothDamp(p, p + Get(offset, axis), speed, smoothTime, dt);
                // Speeds under one unit per second are cut to zero, here and under inertia, so
                // motion comes to an end.
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: a rate of 0.25 halves
                // the speed in half a second, however many frames that takes.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(Get(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += Get(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checked again because inertia may have carried the new position past an edge.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in each frame's velocity instead of taking it whole, which evens out jitter
        // before release. At a dt of 0.02 the new value weighs 0.2.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        // The first pass only records a baseline. State is stored before the event is raised, so a
        // handler that moves the content is noticed on the next pass.
        bool report = hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
        if (report) onValueChanged.Raise(normalizedPosition());
    }
    scrolling_ = false;
}

// 0 shows the left end and 1 the right. With a view of 0 to 100 and content of -50 to 250, the
// result is 50 / 200 = 0.25. Overstretched content gives values outside 0 to 1.
float ScrollRect::horizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    // Without hidden length the division has no meaning, so the answer is one end or the other.
    if (contentBounds_.width <= viewBounds_.width || Mathf::Approximately(contentBounds_.width, viewBounds_.width))
        return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
    return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

// The same measure upward: y grows up, so 0 is the bottom of the content and 1 the top.
float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    if (contentBounds_.height <= viewBounds_.height || Mathf::Approximately(contentBounds_.height, viewBounds_.height))
        return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
    return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionAxis(value.x, 0);
    SetNormalizedPositionAxis(value.y, 1);
}

// The inverse of the getters. For a view of 0 to 100, content 300 long and value 0.25, the
// content's start goes to 0 - 0.25 * 200 = -50. The value is not clamped, and NaN leaves the axis
// alone.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c || std::isnan(value)) return;
    UpdateBounds();
    float contentSize = Get(contentBounds_.size(), axis);
    float viewSize = Get(viewBounds_.size(), axis);
    float hiddenLength = contentSize - viewSize;
    float contentMin = Get(viewBounds_.min(), axis) - value * hiddenLength;
    float move = contentMin - Get(contentBounds_.min(), axis);
    Vector2 position = c->anchoredPosition();
    float newValue = Get(position, axis) + move;
    if (std::fabs(Get(position, axis) - newValue) > 0.01f) {
        At(position, axis) = newValue;
        // Setting a position is allowed on either axis, whatever the drag directions.
        c->SetAnchoredPosition(position);
        // Otherwise leftover inertia would carry the content away from the requested place.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

// Registers the settings to be saved; drag, velocity and cached bounds are runtime state and stay
// out.
void ScrollRect::Describe(json::RecordBuilder<ScrollRect>& record) {
    record.Base<Component>()
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace platform::ui
