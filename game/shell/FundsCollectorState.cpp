/*
 * Binds the two saved members to their record names, which existing saves rely on.
 */
#include "game/shell/FundsCollectorState.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::fundscollector {

void FundsCollectorState::Describe(platform::json::RecordBuilder<FundsCollectorState>& record) {
    record.Field("counter", &FundsCollectorState::counter).Field("uncommitted", &FundsCollectorState::uncommitted);
}

}  // namespace qorvane::fundscollector
