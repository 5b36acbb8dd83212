/*
 * Describes the skin manager's configuration to the type registry as a ModuleConfig record
 * extended by its owner list.
 */
#include "meta/skins/SkinManagerConfig.h"

#include "meta/skins/SkinLinks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

void SkinManagerConfig::Describe(platform::json::RecordBuilder<SkinManagerConfig>& record) {
    record.Base<vantor::core::ModuleConfig>().Field("owners", &SkinManagerConfig::owners);
}

}  // namespace qorvane::skinmanager
