#pragma once
// A scroll view: the content rectangle moves inside the viewport (clipped to it) by drags and the
// wheel. Positions are in the viewport's local units (canvas units: screen pixels divided by the
// canvas scale). Movement: Unrestricted; Elastic (pulled past an end it follows less and less and
// springs back with `elasticity` seconds); Clamped (stops at the ends). After a drag the content
// keeps its velocity, decaying by decelerationRate per second, when inertia is on. All motion runs
// on real (unscaled) time in LateUpdate. onValueChanged reports normalizedPosition whenever the
// content or the bounds changed (0 = left/bottom end, 1 = right/top end).
#include <string_view>
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "Platform.ScrollRect";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Event<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    // The clipping rectangle (this object's own when unset).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }

    // Content bounds and view bounds in the viewport's local space.
    Rect contentBounds() const;
    Rect viewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // One step of the motion (LateUpdate calls it with the unscaled frame time).
    void UpdateMotion(float dt);

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& eventData, Vector2& local) const;
    void AttachClip();
    void DetachClip();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<RectTransform> clipped_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Rect contentBounds_;
    Rect viewBounds_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace platform::ui
