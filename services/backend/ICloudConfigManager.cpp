/*
 * Registers IModule as the interface under which ICloudConfigManager is listed in its record
 * description.
 */
#include "services/backend/ICloudConfigManager.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudConfigManager::Describe(platform::json::RecordBuilder<ICloudConfigManager>& record) {
    record.Interface<IModule>();
}

}  // namespace vantor::core
