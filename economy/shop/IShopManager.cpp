/*
 * Registers the shop interface with the type registry as a module interface.
 */
#include "economy/shop/IShopManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IShopManager::Describe(platform::json::RecordBuilder<IShopManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
