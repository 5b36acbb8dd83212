#pragma once
// An appear animation for elements shown by a window: alpha follows the time (when the object has
// an alpha group) and the scale follows the show or hide curve.
#include <string_view>
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/adapters/IAppearAnimationHandler.h"

namespace vantor::core {

class BounceAppearAnimation : public platform::Component, public IAppearAnimationHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.BounceAppearAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BounceAppearAnimation>& record);
    platform::AnimationCurve showCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve hideCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::Ref<platform::ui::CanvasGroup> canvas;

    void ProcessShowing(float t) override {
        if (auto* group = canvas.Get()) group->SetAlpha(t);
        const float s = showCurve.Evaluate(t);
        transform().SetLocalScale({s, s, s});
    }
    void ProcessHiding(float t) override {
        if (auto* group = canvas.Get()) group->SetAlpha(1.0f - t);
        const float s = hideCurve.Evaluate(t);
        transform().SetLocalScale({s, s, s});
    }
};

}  // namespace vantor::core
