/*
 * Makes an inventory item payable: a withdrawal is the item's own Take wrapped in a promise, and
 * the data added is one link to the coin-flight view.
 */
#include "economy/funds/FundsSource.h"

#include "assets/links/LinkMarks.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::core::shareddata::funds {

vantor::core::IPromisePtr<bool> FundsSource::Withdraw(const vantor::core::BigNumber& value) {
    // Take has run before the promise exists, so a refused payment arrives as false, not as a
    // rejection.
    return vantor::core::Promise<bool>::Resolved(Take(value));
}

std::shared_ptr<vantor::core::ViewLink> FundsSource::EmitterView() {
    return emitterView ? emitterView : vantor::core::ViewLink::Empty();
}

void FundsSource::Describe(platform::json::RecordBuilder<FundsSource>& record) {
    record.Base<inventory::InventoryItem>()
        .Interface<IFundsSource>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("emitterView", &FundsSource::emitterView);
}

}  // namespace qorvane::core::shareddata::funds
