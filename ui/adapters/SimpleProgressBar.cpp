/*
 * Shows progress by stretching a transform along x. Counts become a fraction first, and the
 * optional text is written after the bar.
 */
#include "ui/adapters/SimpleProgressBar.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Format.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core::views {

float ProgressFraction(int current, int total) {
    if (total <= 0) return 0.0f;
    // Converting before dividing keeps the fraction: 1 of 4 gives 0.25, not 0. The result is not
    // clamped, so 5 of 4 gives 1.25.
    return static_cast<float>(current) / static_cast<float>(total);
}

void SimpleProgressBar::SetUp(float progressNormalized) {
    // Replaces the whole local scale, so any other y or z scale set on the bar is lost.
    if (platform::Transform* t = bar.Get()) t->SetLocalScale({progressNormalized, 1, 1});
}

void SimpleProgressBar::SetUp(int current, int total) {
    SetUp(ProgressFraction(current, total));
    if (progressText.HasValue()) progressText.SetText(platform::Format("{0}/{1}", current, total));
}

void SimpleProgressBar::Describe(platform::json::RecordBuilder<SimpleProgressBar>& record) {
    record.Base<platform::Component>()
        .Field("bar", &SimpleProgressBar::bar)
        .Field("progressText", &SimpleProgressBar::progressText, WriteTargetField<GenericText>,
               ReadTargetField<GenericText>);
}

}  // namespace vantor::core::views
