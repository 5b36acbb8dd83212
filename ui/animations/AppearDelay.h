#pragma once
// Each time it is enabled: hides the object to appear, waits `delay` seconds of real time, then
// shows it again and runs its animation. Every enable starts a new wait; an earlier wait still
// shows the object when it ends (while this component exists).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericAnimation.h"

namespace vantor::core {

class AppearDelay : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.AppearDelay";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AppearDelay>& record);
    float delay = 1;
    GenericAnimation objectToAppear;

    void OnEnable() override;
};

}  // namespace vantor::core
