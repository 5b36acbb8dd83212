/*
 * Keeps a boolean state and mirrors it in two objects, one for each state.
 */
#include "ui/widgets/SimpleToggle.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void SimpleToggle::Toggle() {
    isOn = !isOn;
    onValueChanged.Raise(isOn);
    // Reads isOn again after the listeners have run, so if one of them calls SetValue, the
    // graphics show that final state.
    UpdateGraphics();
}

// Listeners are not told, so a caller must update whatever depends on the state itself.
void SimpleToggle::SetValue(bool value) {
    isOn = value;
    UpdateGraphics();
}

void SimpleToggle::UpdateGraphics() {
    if (platform::GameObject* on = enabledStateObject.Get()) on->SetActive(isOn);
    if (platform::GameObject* off = disabledStateObject.Get()) off->SetActive(!isOn);
}

void SimpleToggle::Describe(platform::json::RecordBuilder<SimpleToggle>& record) {
    record.Base<platform::Component>()
        .Field("isOn", &SimpleToggle::isOn)
        .Field("enabledStateObject", &SimpleToggle::enabledStateObject)
        .Field("disabledStateObject", &SimpleToggle::disabledStateObject);
}

}  // namespace vantor::core
