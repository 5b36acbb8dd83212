/*
 * Describes the receiver to the type registry as a plain component with no saved fields.
 */
#include "game/decor/FundsCollectorReceiver.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::fundscollector {

void FundsCollectorReceiver::Describe(platform::json::RecordBuilder<FundsCollectorReceiver>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::fundscollector
