#pragma once
// The saved map from the callers' text ids to the platform's notification ids, and `Enabled`.
// Scheduling a text id again replaces the notification it had.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::notifications {

class NotificationsCache {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationsCache";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    static void Describe(platform::json::RecordBuilder<NotificationsCache>& record);

    struct NotificationCache {
        static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationsCache+NotificationCache";
        static constexpr std::string_view kModuleName = "Qorvane.Notifications";
        static void Describe(platform::json::RecordBuilder<NotificationCache>& record);
        std::string notificationId;
        int32_t id = 0;
    };

    bool enabled = true;

    // The platform id of the first entry with this text id (ordinal comparison).
    bool TryGetId(const std::string& notificationId, int32_t& id) const;
    // Drops every entry of the text id, then appends {notificationId, id}.
    void SetId(const std::string& notificationId, int32_t id);
    const std::vector<NotificationCache>& Entries() const { return notifications; }

private:
    std::vector<NotificationCache> notifications;
};

}  // namespace qorvane::notifications
