/*
 * Records the module interface as the offer-wall interface's base, for the type registry.
 */
#include "services/offerwall/IOfferWall.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IOfferWall::Describe(platform::json::RecordBuilder<IOfferWall>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
