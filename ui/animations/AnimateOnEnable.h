#pragma once
// Runs its animation each time it is enabled (the result is not awaited).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericAnimation.h"

namespace vantor::core {

class AnimateOnEnable : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.AnimateOnEnable";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AnimateOnEnable>& record);
    GenericAnimation genericAnimation;

    void OnEnable() override { genericAnimation.Animate(); }
};

}  // namespace vantor::core
