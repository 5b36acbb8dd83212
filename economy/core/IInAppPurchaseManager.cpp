/*
 * Registers the store-purchase interface as a module, with no fields or marks of its own.
 */
#include "economy/core/IInAppPurchaseManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IInAppPurchaseManager::Describe(platform::json::RecordBuilder<IInAppPurchaseManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
