#include "ui/adapters/SimpleProgressBar.h"

#include "platform/base/Format.h"

namespace vantor::core::views {

float ProgressFraction(int current, int total) {
    if (total <= 0) return 0.0f;
    return static_cast<float>(current) / static_cast<float>(total);
}

void SimpleProgressBar::SetUp(float progressNormalized) {
    if (platform::Transform* t = bar.Get()) t->SetLocalScale({progressNormalized, 1, 1});
}

void SimpleProgressBar::SetUp(int current, int total) {
    SetUp(ProgressFraction(current, total));
    if (progressText.HasValue()) progressText.SetText(platform::Format("{0}/{1}", current, total));
}

}  // namespace vantor::core::views
