/*
 * Records only the IModule base for the type registry, as the interface holds no data.
 */
#include "game/shell/IFundsCollector.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IFundsCollector::Describe(platform::json::RecordBuilder<IFundsCollector>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
