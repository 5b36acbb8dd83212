#include "ui/windows/BounceWindowAnimation.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"

namespace vantor::core {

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
    SetScale(showCurve, std::min(1.0f, speed * t));
    SetAlpha(speed * t);
}

void BounceWindowAnimation::ProcessHiding(float t) {
    SetAlpha(1 - speed * t);
    SetScale(hideCurve, std::min(1.0f, speed * t));
}

}  // namespace vantor::core
