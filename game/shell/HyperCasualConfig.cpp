/*
 * Binds the shell config's members to the names used in its stored record. A member missing from
 * this list keeps its default when a record is read, and a renamed entry no longer matches records
 * written under the old name, so change names only together with the stored configs.
 */
#include "game/shell/HyperCasualConfig.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void HyperCasualConfig::Describe(platform::json::RecordBuilder<HyperCasualConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("defaultScene", &HyperCasualConfig::defaultScene)
        .Field("loadLevelOnInit", &HyperCasualConfig::loadLevelOnInit)
        .Field("loadSceneOnInit", &HyperCasualConfig::loadSceneOnInit)
        .Field("autoBeginLevelAfterLoad", &HyperCasualConfig::autoBeginLevelAfterLoad)
        .Field("resetProgress", &HyperCasualConfig::resetProgress)
        .Field("levels", &HyperCasualConfig::levels)
        .Field("beginLevelEvent", &HyperCasualConfig::beginLevelEvent)
        .Field("completeLevelEvent", &HyperCasualConfig::completeLevelEvent)
        .Field("proceedToNextLevelEvent", &HyperCasualConfig::proceedToNextLevelEvent);
}

}  // namespace qorvane::hypercasual
