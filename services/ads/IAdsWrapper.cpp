/*
 * Records for the type registry that the ads wrapper interface extends IModule.
 */
#include "services/ads/IAdsWrapper.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IAdsWrapper::Describe(platform::json::RecordBuilder<IAdsWrapper>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
