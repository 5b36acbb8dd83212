/*
 * Lays out the notification assets, the module's config and the saved cache as named fields for
 * the type registry, and registers them together with the module interface and the two managers.
 * Each Describe pairs a record name with a member, and RegisterNotificationsTypes passes the types
 * one after another to DescribeRecord. The record names are given apart from the members, so a
 * member can be renamed while its quoted name stays as it is.
 */
#include "services/notifications/NotificationsTypes.h"

#include "assets/links/Link.h"
#include "assets/links/LinkMarks.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/notifications/INotificationsManager.h"
#include "services/notifications/NotificationAssets.h"
#include "services/notifications/NotificationsManager.h"

namespace qorvane::notifications {

void NotificationChannel::Describe(platform::json::RecordBuilder<NotificationChannel>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("id", &NotificationChannel::id)
        .Field("nameKey", &NotificationChannel::nameKey)
        .Field("description", &NotificationChannel::description)
        .Field("importance", &NotificationChannel::importance);
}

// Carries the same prewarm mark as the channel. The mark matters because the managers'
// NotificationOf gives null with a warning for a link whose asset is not loaded.
void Notification::Describe(platform::json::RecordBuilder<Notification>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("titleKey", &Notification::titleKey)
        .Field("textKey", &Notification::textKey)
        .Field("smallIconId", &Notification::smallIconId)
        .Field("largeIconId", &Notification::largeIconId);
}

// The nested type has its own describer because the config's Describe below names only the
// config's direct members.
void NotificationsConfig::ComeBackNotification::Describe(platform::json::RecordBuilder<ComeBackNotification>& record) {
    record.Field("hours", &ComeBackNotification::hours).Field("notification", &ComeBackNotification::notification);
}

void NotificationsConfig::Describe(platform::json::RecordBuilder<NotificationsConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("comeBackNotifications", &NotificationsConfig::comeBackNotifications)
        .Field("defaultChannel", &NotificationsConfig::defaultChannel)
        .Field("minSecondsUntilFirstNotification", &NotificationsConfig::minSecondsUntilFirstNotification)
        .Field("defaultSmallIcon", &NotificationsConfig::defaultSmallIcon)
        .Field("defaultLargeIcon", &NotificationsConfig::defaultLargeIcon);
}

void NotificationsCache::NotificationCache::Describe(platform::json::RecordBuilder<NotificationCache>& record) {
    record.Field("notificationId", &NotificationCache::notificationId).Field("id", &NotificationCache::id);
}

void NotificationsCache::Describe(platform::json::RecordBuilder<NotificationsCache>& record) {
    record.Field("enabled", &NotificationsCache::enabled).Field("notifications", &NotificationsCache::notifications);
}

void RegisterNotificationsTypes(platform::reflect::TypeRegistry& registry) {
    // The interface stands for the whole set: it is registered first below, so a second call finds
    // it and returns. If the interface were registered alone beforehand, the other ten types would
    // be skipped.
    if (registry.IsRegistered<INotificationsManager>()) return;
    using platform::json::DescribeRecord;
    DescribeRecord<INotificationsManager>(registry);
    DescribeRecord<NotificationChannel>(registry);
    DescribeRecord<Notification>(registry);
    DescribeRecord<NotificationChannelLink>(registry);
    DescribeRecord<NotificationLink>(registry);
    DescribeRecord<NotificationsConfig::ComeBackNotification>(registry);
    DescribeRecord<NotificationsConfig>(registry);
    DescribeRecord<NotificationsCache::NotificationCache>(registry);
    DescribeRecord<NotificationsCache>(registry);
    // Both managers are registered whatever the platform, since the module manifest chooses
    // between them later.
    DescribeRecord<AndroidNotificationsManager>(registry);
    DescribeRecord<IOSNotificationsManager>(registry);
}

}  // namespace qorvane::notifications
