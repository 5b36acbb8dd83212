#include "services/backend/ICloudAuthentication.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudAuthentication::Describe(platform::json::RecordBuilder<ICloudAuthentication>& record) {
    record.Interface<IModule>();
}

}  // namespace vantor::core
