#include "ui/widgets/SimpleToggle.h"

#include "platform/core/GameObject.h"

namespace vantor::core {

void SimpleToggle::Toggle() {
    isOn = !isOn;
    onValueChanged.Raise(isOn);
    UpdateGraphics();
}

void SimpleToggle::SetValue(bool value) {
    isOn = value;
    UpdateGraphics();
}

void SimpleToggle::UpdateGraphics() {
    if (platform::GameObject* on = enabledStateObject.Get()) on->SetActive(isOn);
    if (platform::GameObject* off = disabledStateObject.Get()) off->SetActive(!isOn);
}

}  // namespace vantor::core
