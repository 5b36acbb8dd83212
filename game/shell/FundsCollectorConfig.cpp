/*
 * Binds each config member to the name it has in a stored config record. The names are part of the
 * stored format, so they must stay in step with existing records; a new member is not stored until
 * it is added here.
 */
#include "game/shell/FundsCollectorConfig.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::fundscollector {

void FundsCollectorConfig::Describe(platform::json::RecordBuilder<FundsCollectorConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("multiplier", &FundsCollectorConfig::multiplier)
        .Field("showMultiplyButtonEveryLevel", &FundsCollectorConfig::showMultiplyButtonEveryLevel)
        .Field("funds", &FundsCollectorConfig::funds)
        .Field("finishCollectingEvent", &FundsCollectorConfig::finishCollectingEvent)
        .Field("startCollectingEvent", &FundsCollectorConfig::startCollectingEvent)
        .Field("useFundsEmitter", &FundsCollectorConfig::useFundsEmitter);
}

}  // namespace qorvane::fundscollector
