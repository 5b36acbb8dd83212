/*
 * Declares a selectable widget that also receives drags. The value is stored in its own units,
 * while its fraction, axis and reversal are computed on demand from the range and direction. Both
 * public value setters go through the private Set and differ only in whether listeners hear of the
 * change.
 */
#pragma once
// A value between minValue and maxValue (whole numbers optionally), shown by the fill rectangle's
// anchors and the handle's position, set by pressing or dragging along the slider's rectangle.
// onValueChanged is raised when the value changes.
#include <string_view>
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr std::string_view kTypeName = "Platform.Slider";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Slider>& record);

    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Changing the limits or the whole-number mode raises it too, if clamping moves the value. It
    // fires after the anchors are updated.
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // The fill and handle still move; only the event is left out.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Takes a fraction of the range: 0.25 in a range of 0 to 8 sets 2.
    void SetNormalizedValue(float v);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Dropping the threshold lets the value follow the pointer from the first small movement.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // True where the value grows towards the left or the bottom, against the direction of the
    // anchors' axis for the former and along which the fill is then measured from the far end.
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    // Either may be unset; the code tests the result of Get before using it.
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace platform::ui
