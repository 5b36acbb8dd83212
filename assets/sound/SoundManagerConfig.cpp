/*
 * Names the two pool sizes for the type registry; the strings are the field names in the record,
 * apart from the member names.
 */
#include "assets/sound/SoundManagerConfig.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

void SoundManagerConfig::Describe(platform::json::RecordBuilder<SoundManagerConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("maxActivePlayerCount", &SoundManagerConfig::maxActivePlayerCount)
        .Field("startPlayersAmount", &SoundManagerConfig::startPlayersAmount);
}

}  // namespace vantor::sound
