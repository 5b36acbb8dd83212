/*
 * Default behaviour for a login that offers no user data, plus the test that tells a missing cloud
 * save from other failures. The defaults return rejected promises instead of throwing, so callers
 * handle them like any failed request.
 */
#include "services/backend/ICloudAuthentication.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICloudAuthentication::Describe(platform::json::RecordBuilder<ICloudAuthentication>& record) {
    record.Interface<IModule>();
}

}  // namespace vantor::core

namespace vantor::core {

IPromisePtr<> ICloudAuthentication::UploadData(const std::string&, const std::string&) {
    return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
}

IPromisePtr<std::string> ICloudAuthentication::GetData(const std::string&) {
    return Promise<std::string>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
}

IPromisePtr<std::shared_ptr<ICloudSave>> ICloudAuthentication::DownloadSaveData(const CloudSaveType&) {
    return Promise<std::shared_ptr<ICloudSave>>::Rejected(
        platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
}

void ICloudAuthentication::ProcessExternalLogin(std::optional<platform::sdk::backend::CombinedInfoPayload>,
                                                const PromisePtr<CloudActionResult>& promise) {
    // Rejects the caller's own promise whatever the payload, so that whoever waits on it gets an
    // outcome.
    promise->Reject(platform::MakeError<platform::InvalidOperationException>("PLAYFAB: Empty payload!"));
}

// GetSaveData uploads the local record only on true, so a null pointer, a foreign exception or an
// unfamiliar message must give false, or an existing cloud copy could be overwritten.
bool ICloudAuthentication::IsAbsentSaveData(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        const std::string message = e.what();
        // Whole messages are compared, so these texts must match the rejecting side exactly;
        // "Cannot get data with key other" does not count.
        return message == std::string("Cannot get data with key ") + kSaveDataKey || message == kEmptySaveData;
    } catch (...) {
    }
    return false;
}

}  // namespace vantor::core
