/*
 * Saves the allowSwitchOff flag but not the membership, which toggles restore by registering after
 * they are read.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace platform::ui {

void ToggleGroup::Describe(json::RecordBuilder<ToggleGroup>& record) {
    record.Base<Component>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace platform::ui
