#pragma once
// Window appear animation: the uniform scale follows the show (or hide) curve asset and the alpha
// group's alpha follows the time, both at `speed` times the batch's time. A curve link whose curve
// is not loaded leaves the scale at 1 (the window still fades).
#include <string_view>

#include "assets/misc/CurveLink.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/IAppearAnimationHandler.h"

namespace platform::ui {
class CanvasGroup;
}

namespace vantor::core {

class BounceWindowAnimation : public platform::Component, public IAppearAnimationHandler {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.BounceWindowAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BounceWindowAnimation>& record);

    // Showing: scale = showCurve at min(1, speed t), then alpha = speed t.
    void ProcessShowing(float timeNormalized) override;
    // Hiding: alpha = 1 - speed t, then scale = hideCurve at min(1, speed t).
    void ProcessHiding(float timeNormalized) override;

    float speed = 1;
    platform::Ref<platform::ui::CanvasGroup> canvasGroup;
    shareddata::CurveLink showCurve;
    shareddata::CurveLink hideCurve;

private:
    void SetScale(shareddata::CurveLink& curve, float time);
    void SetAlpha(float alpha);
};

}  // namespace vantor::core
