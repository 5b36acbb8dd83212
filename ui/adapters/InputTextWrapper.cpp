/*
 * Describes the text input for the type registry, adding no fields beyond its base.
 */
#include "ui/adapters/InputTextWrapper.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::utils::ui {

void InputTextWrapper::Describe(platform::json::RecordBuilder<InputTextWrapper>& record) {
    record.Base<platform::ui::InputField>();
}

}  // namespace vantor::utils::ui
