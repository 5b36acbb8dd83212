/*
 * Records the notifications interface in the type registry as one that extends the module
 * interface.
 */
#include "services/notifications/INotificationsManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::notifications {

void INotificationsManager::Describe(platform::json::RecordBuilder<INotificationsManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::notifications
