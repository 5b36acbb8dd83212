/*
 * Describes the 3D trigger by its base alone, adding no fields of its own.
 */
#include "game/decor/FundsCollectorTrigger.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::fundscollector {

void FundsCollectorTrigger::Describe(platform::json::RecordBuilder<FundsCollectorTrigger>& record) {
    record.Base<qorvane::fundscollector::BaseFundsCollectorTrigger>();
}

}  // namespace qorvane::fundscollector
