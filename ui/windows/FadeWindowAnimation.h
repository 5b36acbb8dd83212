#pragma once
// Window appear animation: fades the window's alpha group and scales it along a curve (1.2 down to
// 1 by default). With speed 2 the window is fully in (or out) at half the batch.
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/IAppearAnimationHandler.h"

namespace platform::ui {
class CanvasGroup;
}

namespace vantor::core {

class FadeWindowAnimation : public platform::Component, public IAppearAnimationHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.FadeWindowAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FadeWindowAnimation>& record);

    FadeWindowAnimation();
    void ProcessShowing(float timeNormalized) override;
    void ProcessHiding(float timeNormalized) override;

    float speed = 2;
    platform::AnimationCurve scaleCurve;

private:
    // The alpha group on this object, looked up on first use (the window may add it after us).
    platform::ui::CanvasGroup* Group();
    void Apply(float alpha, float scale);
    platform::Ref<platform::ui::CanvasGroup> canvasGroup;
};

}  // namespace vantor::core
