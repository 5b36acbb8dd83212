#include "ui/adapters/ImageFillProgressBar.h"

#include "platform/base/Format.h"
#include "ui/adapters/SimpleProgressBar.h"

namespace vantor::core::views {

void ImageFillProgressBar::SetUp(float progressNormalized) {
    if (platform::ui::Image* image = barImage.Get()) image->SetFillAmount(progressNormalized);
}

void ImageFillProgressBar::SetUp(int current, int total) {
    SetUp(ProgressFraction(current, total));
    if (amountText.HasValue()) amountText.SetText(platform::Format("{0}/{1}", current, total));
}

}  // namespace vantor::core::views
