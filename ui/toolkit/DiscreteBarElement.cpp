/*
 * Applies the bool that DiscreteProgressBar passes for a segment by switching that segment's lit
 * object; a segment with no such object ignores the value.
 */
#include "ui/toolkit/DiscreteBarElement.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void DiscreteBarElement::OnSetUp(const bool& value) {
    if (platform::GameObject* lit = activeElement.Get()) lit->SetActive(value);
}

void DiscreteBarElement::Describe(platform::json::RecordBuilder<DiscreteBarElement>& record) {
    record.Base<vantor::utils::ui::Element>().Field("activeElement", &DiscreteBarElement::activeElement);
}

}  // namespace qorvane::utils::ui
