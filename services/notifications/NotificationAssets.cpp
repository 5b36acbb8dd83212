/*
 * Records both link types under the common Link base, not under the LinkToScriptable template they
 * derive from in C++.
 */
#include "services/notifications/NotificationAssets.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::notifications {

void NotificationChannelLink::Describe(platform::json::RecordBuilder<NotificationChannelLink>& record) {
    record.Base<vantor::core::Link>();
}

void NotificationLink::Describe(platform::json::RecordBuilder<NotificationLink>& record) {
    record.Base<vantor::core::Link>();
}

}  // namespace qorvane::notifications
