#pragma once
// Marks the scene objects whose renderers CameraFocus.SnapToChildren frames.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::behaviours {

class CameraFocusTarget : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.CameraFocusTarget";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<CameraFocusTarget>& record);

protected:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace qorvane::hypercasual::behaviours
