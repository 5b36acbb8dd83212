#pragma once
// An endless scale loop in real time: after `delay` seconds from each enable the scale follows the
// curve over `duration` seconds, again and again. The loop time is not reset on enable, so the
// loop resumes where it was.
#include <string_view>
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Time.h"

namespace vantor::core {

class CustomLoopAnimation : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.CustomLoopAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CustomLoopAnimation>& record);
    platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    float delay = 0;
    float time = 0;
    float waitTimer = 0;

    void OnEnable() override { waitTimer = delay; }
    void Update() override {
        const float dt = platform::Time::unscaledDeltaTime();
        waitTimer -= dt;
        if (waitTimer > 0) return;
        const float s = curve.Evaluate(time);
        transform().SetLocalScale({s, s, s});
        time += dt / duration;
        if (time >= 1.0f) time = 0;
    }
};

}  // namespace vantor::core
