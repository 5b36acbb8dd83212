#pragma once
// Marks the scene objects whose renderers CameraFocus.SnapToChildren frames.
#include <string_view>

#include "platform/core/Component.h"

namespace qorvane::hypercasual::behaviours {

class CameraFocusTarget : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.CameraFocusTarget";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";

protected:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace qorvane::hypercasual::behaviours
