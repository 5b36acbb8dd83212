#include "economy/funds/FundsSource.h"

#include "kernel/promises/Promise.h"

namespace qorvane::core::shareddata::funds {

vantor::core::IPromisePtr<bool> FundsSource::Withdraw(const vantor::core::BigNumber& value) {
    return vantor::core::Promise<bool>::Resolved(Take(value));
}

std::shared_ptr<vantor::core::ViewLink> FundsSource::EmitterView() {
    return emitterView ? emitterView : vantor::core::ViewLink::Empty();
}

}  // namespace qorvane::core::shareddata::funds
