/*
 * Registers the ads module interface as one that extends the kernel's module interface.
 */
#include "services/ads/IAdsManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IAdsManager::Describe(platform::json::RecordBuilder<IAdsManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
