/*
 * Drives a window's alpha and scale from one value: `speed` times the batch's time when showing, 1
 * minus that when hiding. Hiding therefore runs the same curve backwards.
 */
#include "ui/windows/FadeWindowAnimation.h"

#include "platform/anim/Keyframe.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

FadeWindowAnimation::FadeWindowAnimation()
    : scaleCurve{platform::Keyframe(0.f, 1.2f, 0.f, 0.f), platform::Keyframe(1.f, 1.f, 0.f, 0.f)} {}

platform::ui::CanvasGroup* FadeWindowAnimation::Group() {
    // A failed lookup is repeated on the next call, and until one succeeds only the scale changes.
    if (!canvasGroup) canvasGroup.Reset(GetComponent<platform::ui::CanvasGroup>());
    return canvasGroup.Get();
}

void FadeWindowAnimation::Apply(float alpha, float scale) {
    if (platform::ui::CanvasGroup* group = Group()) group->SetAlpha(alpha);
    transform().SetLocalScale({scale, scale, scale});
}

void FadeWindowAnimation::ProcessShowing(float t) { Apply(speed * t, scaleCurve.Evaluate(speed * t)); }

// With speed 2 and t 0.25 the alpha is 0.5 and the curve is read at 0.5.
void FadeWindowAnimation::ProcessHiding(float t) { Apply(1 - speed * t, scaleCurve.Evaluate(1 - speed * t)); }

void FadeWindowAnimation::Describe(platform::json::RecordBuilder<FadeWindowAnimation>& record) {
    record.Base<platform::Component>().Field("speed", &FadeWindowAnimation::speed);
}

}  // namespace vantor::core
