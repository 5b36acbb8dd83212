/*
 * Shows progress as an image's fill amount. The count overload reduces its two numbers to a
 * fraction, passes that to the fraction overload, then writes the optional text. A dead or
 * unassigned image is skipped silently.
 */
#include "ui/adapters/ImageFillProgressBar.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Format.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/SimpleProgressBar.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core::views {

void ImageFillProgressBar::SetUp(float progressNormalized) {
    if (platform::ui::Image* image = barImage.Get()) image->SetFillAmount(progressNormalized);
}

void ImageFillProgressBar::SetUp(int current, int total) {
    SetUp(ProgressFraction(current, total));
    // The text shows the raw counts: 3 of 4 fills 0.75 and reads "3/4", while a total of 0 fills
    // nothing yet still reads "3/0".
    if (amountText.HasValue()) amountText.SetText(platform::Format("{0}/{1}", current, total));
}

void ImageFillProgressBar::Describe(platform::json::RecordBuilder<ImageFillProgressBar>& record) {
    record.Base<platform::Component>()
        .Field("barImage", &ImageFillProgressBar::barImage)
        .Field("amountText", &ImageFillProgressBar::amountText, WriteTargetField<GenericText>,
               ReadTargetField<GenericText>);
}

}  // namespace vantor::core::views
