#pragma once
// An on/off switch: a click flips isOn (while active and interactable) and raises onValueChanged
// with the new value. The check-mark graphic is shown while on. In a ToggleGroup, turning one on
// turns the others off; without allowSwitchOff the last one on cannot be turned off.
#include <string_view>
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Platform.Toggle";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<Toggle>& record);

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace platform::ui
