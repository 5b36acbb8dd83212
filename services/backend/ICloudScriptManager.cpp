/*
 * Registers IModule as the interface under which ICloudScriptManager is listed in its record
 * description.
 */
#include "services/backend/ICloudScriptManager.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudScriptManager::Describe(platform::json::RecordBuilder<ICloudScriptManager>& record) {
    record.Interface<IModule>();
}

}  // namespace vantor::core
