/*
 * Registers the argument asset type with DataAsset as its base and adds no saved fields.
 */
#include "kernel/signals/EventArguments.h"

#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void EventArguments::Describe(platform::json::RecordBuilder<EventArguments>& record) {
    record.Base<platform::DataAsset>();
}

}  // namespace vantor::core
