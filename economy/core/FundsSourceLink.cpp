/*
 * Describes the link's record with Link as its base, not the LinkToScriptable template it derives
 * from.
 */
#include "economy/core/FundsSourceLink.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void FundsSourceLink::Describe(platform::json::RecordBuilder<FundsSourceLink>& record) {
    record.Base<vantor::core::Link>();
}

}  // namespace qorvane::core
