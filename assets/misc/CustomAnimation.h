#pragma once
// A curve and a duration that a component plays on itself.
#include <functional>
#include <string_view>

#include "kernel/timer/ITimer.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core::shareddata {

class CustomAnimation {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SharedData.CustomAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CustomAnimation>& record);

    platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1.0f;

    // Runs the timer's Evaluate over `duration`: each step at time t calls handler(curve value at
    // t); after the final step (t = 1) finishHandler runs, once. The timer's promise is not kept.
    void Animate(vantor::core::ITimer& timer, std::function<void(float)> handler,
                 std::function<void()> finishHandler = nullptr) const;
};

}  // namespace vantor::core::shareddata
