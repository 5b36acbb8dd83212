#pragma once
// The click catcher behind a pop-up: a click closes the nearest window on this object or above it.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"

namespace vantor::core {

class WindowCover : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.WindowCover";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<WindowCover>& record);
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
};

}  // namespace vantor::core
