/*
 * Turns the batch's time into a window's scale and alpha. Both handlers multiply it by `speed` and
 * hand the product to the two private setters, which write the transform and the group. Only the
 * curve's time is capped at 1.
 */
#include "ui/windows/BounceWindowAnimation.h"

#include <algorithm>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

// The scale is written on every call, so a missing curve resets it to 1.
void BounceWindowAnimation::SetScale(shareddata::CurveLink& curve, float time) {
    float scale = 1;
    if (curve.HasValue())
        if (std::shared_ptr<shareddata::Curve> loaded = curve.Value()) scale = loaded->Evaluate(time);
    transform().SetLocalScale({scale, scale, scale});
}

void BounceWindowAnimation::SetAlpha(float alpha) {
    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void BounceWindowAnimation::ProcessShowing(float t) {
    // With speed 2 and t 0.75 the curve is read at 1, while the alpha is passed as 1.5.
    SetScale(showCurve, std::min(1.0f, speed * t));
    SetAlpha(speed * t);
}

void BounceWindowAnimation::ProcessHiding(float t) {
    SetAlpha(1 - speed * t);
    SetScale(hideCurve, std::min(1.0f, speed * t));
}

void BounceWindowAnimation::Describe(platform::json::RecordBuilder<BounceWindowAnimation>& record) {
    record.Base<platform::Component>()
        .Field("speed", &BounceWindowAnimation::speed)
        .Field("canvasGroup", &BounceWindowAnimation::canvasGroup)
        .Field("showCurve", &BounceWindowAnimation::showCurve)
        .Field("hideCurve", &BounceWindowAnimation::hideCurve);
}

}  // namespace vantor::core
