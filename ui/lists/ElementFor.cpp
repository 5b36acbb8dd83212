/*
 * Registers NumericElement for the type registry, with Element as its base and no fields.
 */
#include "ui/lists/ElementFor.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::utils::ui {

void NumericElement::Describe(platform::json::RecordBuilder<NumericElement>& record) { record.Base<Element>(); }

}  // namespace vantor::utils::ui
