/*
 * Plays a decaying scale animation for a balance gain: Process restarts the countdown and Update
 * runs it backwards through the curve.
 */
#include "economy/ui/BounceFundsDeltaEffect.h"

#include <algorithm>

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void BounceFundsDeltaEffect::Process(platform::Transform*, const vantor::core::BigNumber& oldValue,
                                     const vantor::core::BigNumber& newValue) {
    if (newValue > oldValue) currentScale = 1.0f;
}

void BounceFundsDeltaEffect::Update() {
    // Zero means idle, so the scale is left alone; the frame that reaches 0 still applies the
    // curve's value at 0.
    if (currentScale == 0.0f) return;
    // Clamped so the countdown ends exactly on the idle value: 0.1 left minus 10 * 0.03 gives 0,
    // not -0.2.
    currentScale = std::max(0.0f, currentScale - stiffness * platform::Time::unscaledDeltaTime());
    const float s = curve.Evaluate(currentScale);
    transform().SetLocalScale(platform::Vector3{s, s, s});
}

void BounceFundsDeltaEffect::Describe(platform::json::RecordBuilder<BounceFundsDeltaEffect>& record) {
    record.Base<platform::Component>()
        .Interface<IFundsDeltaEffect>()
        .Field("curve", &BounceFundsDeltaEffect::curve)
        .Field("stiffness", &BounceFundsDeltaEffect::stiffness);
}

}  // namespace qorvane::utils::ui
