#pragma once
// A one-shot scale animation: Animate() activates the object when it is not active itself and
// scales it by the curve over the duration (real time unless `unscaledTime` is off). The routine
// runs on this object, so disabling it stops the animation and the promise stays pending.
#include <string_view>
#include <memory>

#include "assets/misc/CustomAnimation.h"
#include "kernel/promises/Promise.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/runtime/Routine.h"
#include "ui/adapters/IGenericAnimation.h"

namespace vantor::core {

class ScaleAnimation : public platform::Component, public IGenericAnimation {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.ScaleAnimation";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ScaleAnimation>& record);
    bool unscaledTime = true;
    shareddata::CustomAnimation customAnimation;
    platform::Vector3 startScale = platform::Vector3::one();

    IPromisePtr<> Animate() override;

private:
    static platform::Routine ScaleRoutine(platform::Ref<ScaleAnimation> self, PromisePtr<> promise);
};

}  // namespace vantor::core
