/*
 * Describes the interface that BackendModule implements as a module interface in its own right.
 */
#include "services/backend/IBackendSdk.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::playfab {

void IBackendSdk::Describe(platform::json::RecordBuilder<IBackendSdk>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::playfab
