#pragma once
// Local notifications as the notifications module sees the device: channels, notifications sent
// for a fire time (Unix seconds) that return the platform's id, cancelling, the intent of the
// notification that opened the app, and an event for a notification that arrives while the app
// runs (raised on the main thread).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Event.h"

namespace platform::sdk {

struct NotificationChannelInfo {
    std::string id;
    std::string name;
    std::string description;
    // The platform's levels: 0 none, 2 low, 3 default, 4 high.
    int importance = 3;
};

struct PlatformNotification {
    std::string title;
    std::string text;
    int64_t fireTime = 0;  // Unix seconds
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;
};

struct NotificationIntent {
    int id = 0;
    std::string channel;
    std::string intentData;
};

struct ReceivedNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string channel;
};

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    virtual void initialize() = 0;
    virtual void registerChannel(const NotificationChannelInfo& channel) = 0;
    virtual void cancelAllDisplayed() = 0;
    virtual void cancelAllScheduled() = 0;
    virtual void cancelAll() = 0;
    // The notification that opened the app, if one did.
    virtual std::optional<NotificationIntent> lastNotificationIntent() = 0;
    // The platform's id of the new notification (never reused); -1 when it could not be sent.
    virtual int send(const PlatformNotification& notification, const std::string& channelId) = 0;
    virtual void cancel(int id) = 0;

    Event<ReceivedNotification> onNotificationReceived;
};

}  // namespace platform::sdk
