/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and the handle. A
 * pointer position becomes a fraction of the track in UpdateDrag, then passes through
 * SetNormalizedValue and SetValue to Set, which clamps, stores, redraws and notifies in that
 * order. Loading a record bypasses Set, so Describe clamps the value itself and OnEnable brings
 * the anchors up to date.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Needed even when Set returns early: the value may stay while its fraction moves. With value
    // 5, raising the maximum from 10 to 20 takes the fraction from 0.5 to 0.25.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(Slider::Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // NaN is replaced first, because it compares false with both limits and would never equal the
    // stored value in Set.
    if (std::isnan(v)) v = minValue_;
    float c = Mathf::Clamp(v, minValue_, maxValue_);
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    if (wholeNumbers_) c = std::nearbyint(c);
    return c;
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction and reads as 0, the start of the track.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    if (value_ == c) return;
    // Stored before the event, so listeners read the new value. A listener that sets the same
    // value again ends at the comparison above and does not loop.
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

// Only the anchors along the slider's axis change; the other axis is written back as read. At
// fraction 0.25 the fill spans 0 to 0.25 with the handle at 0.25; reversed, it spans 0.75 to 1
// with the handle at 0.75.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        if (reversed()) {
            (a == 0 ? amin.x : amin.y) = 1 - n;
            (a == 0 ? amax.x : amax.y) = 1;
        } else {
            (a == 0 ? amin.x : amin.y) = 0;
            (a == 0 ? amax.x : amax.y) = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        float p = reversed() ? 1 - n : n;
        (a == 0 ? amin.x : amin.y) = p;
        (a == 0 ? amax.x : amax.y) = p;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so the pointer is measured in the fill's parent, then
    // the handle's, and in the slider's own rectangle only when neither exists.
    if (RectTransform* fill = fillRect_.Get()) area = fill->parentRect();
    if (!area)
        if (RectTransform* handle = handleRect_.Get()) area = handle->parentRect();
    if (!area) area = dynamic_cast<RectTransform*>(&transform());
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(eventData.position, local)) return;
    Rect r = area->rect();
    float length = axis() == 0 ? r.width : r.height;
    if (!(length > 0)) return;
    // With r.x = -50 and a width of 200, a local x of 100 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. Beyond the ends the fraction holds at 0 or 1.
    float t = Mathf::Clamp01(axis() == 0 ? (local.x - r.x) / length : (local.y - r.y) / length);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base class returns silently when interaction is blocked, so the test is repeated before
    // the value may jump to the pointer.
    if (IsActive() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActive() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Describe(json::RecordBuilder<Slider>& record) {
    record.Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .AfterRead([](Slider& s) { s.value_ = s.ClampValue(s.value_); });
}

}  // namespace platform::ui
