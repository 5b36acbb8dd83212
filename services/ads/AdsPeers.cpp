#include "services/ads/AdsPeers.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void ICountrySource::Describe(platform::json::RecordBuilder<ICountrySource>& record) {
    record.Interface<vantor::core::IModule>();
}

void IRemoteConfigOverwrite::Describe(platform::json::RecordBuilder<IRemoteConfigOverwrite>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
