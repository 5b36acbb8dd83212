#pragma once
// Marks a canvas for raycasts. Every root canvas takes part in raycasts; disabling the
// GraphicRaycaster on a canvas turns raycasts off for its whole tree.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class GraphicRaycaster : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.GraphicRaycaster";
    static constexpr std::string_view kModuleName = "Platform";
};

}  // namespace platform::ui
