#pragma once
// The notifications module's data: the channel and message assets, their links, and the config.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/LinkToScriptable.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::notifications {

enum class NotificationImportance : int32_t { None = 0, Low = 1, High = 2 };

// The platform's level of an importance: none 0, low 2, high 4, anything else the default 3.
int PlatformImportance(NotificationImportance importance);

// The one channel notifications are sent on.
class NotificationChannel : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationChannel";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    static void Describe(platform::json::RecordBuilder<NotificationChannel>& record);

    std::string id = "default";
    std::string nameKey = "default";           // localization key
    std::string description = "default_desc";  // localization key
    NotificationImportance importance = NotificationImportance::High;
};

// One kind of message.
class Notification : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.Notification";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    static void Describe(platform::json::RecordBuilder<Notification>& record);

    std::string titleKey;
    std::string textKey;
    std::string smallIconId = "icon_0";
    std::string largeIconId = "icon_1";
};

class NotificationChannelLink : public vantor::core::LinkToScriptable<NotificationChannel> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationChannelLink";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<NotificationChannelLink>& record);
    using LinkToScriptable::LinkToScriptable;
    NotificationChannelLink() = default;
};

// Its id is its address path.
class NotificationLink : public vantor::core::LinkToScriptable<Notification> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationLink";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<NotificationLink>& record);
    using LinkToScriptable::LinkToScriptable;
    NotificationLink() = default;
};

class NotificationsConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationsConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    static void Describe(platform::json::RecordBuilder<NotificationsConfig>& record);

    // Scheduled at each pause, `hours` after it.
    struct ComeBackNotification {
        static constexpr std::string_view kTypeName = "Qorvane.Notifications.NotificationsConfig+ComeBackNotification";
        static constexpr std::string_view kModuleName = "Qorvane.Notifications";
        static void Describe(platform::json::RecordBuilder<ComeBackNotification>& record);
        int32_t hours = 8;
        std::shared_ptr<NotificationLink> notification;
    };

    std::vector<ComeBackNotification> comeBackNotifications;
    std::shared_ptr<NotificationChannelLink> defaultChannel;
    // No notification fires sooner than this after it is scheduled.
    int32_t minSecondsUntilFirstNotification = 300;
    std::string defaultSmallIcon = "icon_small";
    std::string defaultLargeIcon = "icon_large";

    const std::shared_ptr<NotificationChannelLink>& MainChannel() const { return defaultChannel; }
    const std::string& DefaultSmallIcon() const { return defaultSmallIcon; }
    const std::string& DefaultLargeIcon() const { return defaultLargeIcon; }
    int32_t MinSecondsUntilFirstNotification() const { return minSecondsUntilFirstNotification; }
    const std::vector<ComeBackNotification>& GetComeBackNotifications() const { return comeBackNotifications; }
};

}  // namespace qorvane::notifications
