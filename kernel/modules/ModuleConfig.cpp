/*
 * Describes the saved form of the config base: a data asset with one field of its own,
 * `enableDebugLog`.
 */
#include "kernel/modules/ModuleConfig.h"

#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ModuleConfig::Describe(platform::json::RecordBuilder<ModuleConfig>& record) {
    record.Base<platform::DataAsset>().Field("enableDebugLog", &ModuleConfig::enableDebugLog);
}

}  // namespace vantor::core
