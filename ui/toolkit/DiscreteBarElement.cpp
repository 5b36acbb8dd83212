#include "ui/toolkit/DiscreteBarElement.h"

#include "platform/core/GameObject.h"

namespace qorvane::utils::ui {

void DiscreteBarElement::OnSetUp(const bool& value) {
    if (platform::GameObject* lit = activeElement.Get()) lit->SetActive(value);
}

}  // namespace qorvane::utils::ui
