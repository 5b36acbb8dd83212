#include "services/backend/ICloudAuthentication.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudAuthentication::Describe(platform::json::RecordBuilder<ICloudAuthentication>& record) {
    record.Interface<IModule>();
}

}  // namespace vantor::core

namespace vantor::core {

bool ICloudAuthentication::IsAbsentSaveData(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        const std::string message = e.what();
        return message == std::string("Cannot get data with key ") + kSaveDataKey || message == kEmptySaveData;
    } catch (...) {
    }
    return false;
}

}  // namespace vantor::core
