/*
 * Describes the storage interface to the record system as a module interface.
 */
#include "services/backend/cloudsave/ICloudStorage.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudStorage::Describe(platform::json::RecordBuilder<ICloudStorage>& record) { record.Interface<IModule>(); }

}  // namespace vantor::core
