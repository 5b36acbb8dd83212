/*
 * Tells the type registry that the country source interface extends IModule.
 */
#include "services/ads/AdsPeers.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void ICountrySource::Describe(platform::json::RecordBuilder<ICountrySource>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
