/*
 * Gives the 2D trigger's record the same base as the 3D one and no further fields.
 */
#include "game/decor/FundsCollectorTrigger2D.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::fundscollector {

void FundsCollectorTrigger2D::Describe(platform::json::RecordBuilder<FundsCollectorTrigger2D>& record) {
    record.Base<qorvane::fundscollector::BaseFundsCollectorTrigger>();
}

}  // namespace qorvane::fundscollector
