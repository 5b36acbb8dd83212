/*
 * Describes the configuration record as its DataAsset base plus one saved field, buildNumber,
 * stored under that name.
 */
#include "kernel/app/BootConfig.h"

#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void BootConfig::Describe(platform::json::RecordBuilder<BootConfig>& record) {
    record.Base<platform::DataAsset>().Field("buildNumber", &BootConfig::buildNumber);
}

}  // namespace vantor::core
