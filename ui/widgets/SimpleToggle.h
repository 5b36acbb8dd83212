#pragma once
// A two-state element: a click flips it and raises onValueChanged with the new state before the
// graphics follow; SetValue changes the state without the event. The "on" object is active
// exactly while on, the "off" object exactly while off.
#include <string_view>
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"

namespace vantor::core {

using ToggleEvent = platform::Event<bool>;

class SimpleToggle : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.SimpleToggle";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SimpleToggle>& record);
    bool isOn = false;
    ToggleEvent onValueChanged;
    platform::Ref<platform::GameObject> enabledStateObject;
    platform::Ref<platform::GameObject> disabledStateObject;

    bool IsOn() const { return isOn; }
    ToggleEvent& OnValueChanged() { return onValueChanged; }

    void Toggle();
    void SetValue(bool value);
    void OnPointerClick(platform::ui::PointerEventData&) override { Toggle(); }
    void Awake() override { UpdateGraphics(); }

protected:
    void UpdateGraphics();
};

}  // namespace vantor::core
