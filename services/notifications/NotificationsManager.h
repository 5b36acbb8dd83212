#pragma once
// The notifications modules (configured by NotificationsConfig):
//
//   NotificationsManagerBase     the saved cache (lazily: the save's record, else a new one saved
//                                only once something changes), `Enabled` and the fire time
//   AndroidNotificationsManager  sends over the local-notifications platform with one channel; at
//                                start it clears every notification of the app, cancels one that
//                                arrives while the app runs, and schedules the come-back
//                                notifications at each pause. Without a platform given it opens
//                                the embedded one, <data>/notifications.db (platform/sdk)
//   IOSNotificationsManager      the same bookkeeping, computing fire times and text ids only
//
// The module manifest chooses which one is made. Fire times are Unix seconds; their text is the
// local "%Y-%m-%d %H:%M:%S". Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/Module.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/notifications/INotificationPlatform.h"
#include "services/notifications/INotificationsManager.h"
#include "services/notifications/NotificationAssets.h"
#include "services/notifications/NotificationsCache.h"

namespace vantor::core {
class IBoot;
class ILocalizationManager;
class ISaveStorage;
}  // namespace vantor::core

namespace qorvane::notifications {

class NotificationsManagerBase : public vantor::core::Module, public INotificationsManager {
public:
    explicit NotificationsManagerBase(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~NotificationsManagerBase() override;

    // Set by tests and hosts; otherwise the config asset and the App's modules.
    std::shared_ptr<NotificationsConfig> config;
    vantor::core::ISaveStorage* storage = nullptr;
    vantor::core::ILocalizationManager* localization = nullptr;
    vantor::core::IBoot* boot = nullptr;
    std::function<int64_t()> unixNow;
    // Receives each log line as well (tests).
    std::function<void(const std::string&)> logSink;

    bool Enabled() override { return Cache().enabled; }
    void SetEnabled(bool enabled) override;
    NotificationsCache& Cache();
    // The fire time (Unix seconds) of a notification `secondsDelay` from now, raised to the
    // config's minimum; nothing while disabled.
    std::optional<int64_t> CanSchedule(int64_t secondsDelay);
    void Unload() override;

    // The link's path with '/' and '\' turned into '-'.
    static std::string LinkText(const std::string& path);

protected:
    void LoadConfig();
    int64_t CurrentUnix() const;
    void SubscribePause();
    virtual void OnPaused();
    void Note(const std::string& line) const;
    std::string Text(const std::string& key);
    void SaveCache();
    vantor::core::ISaveStorage* Storage() const;
    vantor::core::IBoot* Boot() const;
    // The notification of the link, or null with a warning (an empty link, an asset not loaded).
    std::shared_ptr<Notification> NotificationOf(const std::shared_ptr<NotificationLink>& link);

    std::shared_ptr<NotificationsCache> cache;
    platform::SubscriptionToken pauseToken = 0;
    vantor::core::IBoot* pausedOn = nullptr;
};

class AndroidNotificationsManager : public NotificationsManagerBase {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.AndroidNotificationsManager";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AndroidNotificationsManager>& record);

    using NotificationsManagerBase::NotificationsManagerBase;
    ~AndroidNotificationsManager() override;

    // The device's notifications; the embedded SQLite platform when none is set before init.
    std::shared_ptr<platform::sdk::INotificationPlatform> platform;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    void Schedule(const std::shared_ptr<NotificationLink>& notificationLink, int64_t secondsDelay,
                  const std::optional<std::string>& extraId) override;
    void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, int64_t secondsDelay,
                         const std::optional<std::string>& extraId,
                         const std::optional<std::string>& bigIconId) override;
    void Cancel(const std::shared_ptr<NotificationLink>& notificationLink,
                const std::optional<std::string>& extraId) override;

private:
    void OnPaused() override;
    void CancelCached(const std::string& textId);
    void SetNewNotification(const platform::sdk::PlatformNotification& notification, const std::string& textId);
    std::shared_ptr<platform::sdk::INotificationPlatform> MakeEmbeddedPlatform();
    std::string ChannelId() const;

    std::string channelId = "default";
    platform::ScopedConnection cancelOnReceive;
    platform::ScopedConnection logOnReceive;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class IOSNotificationsManager : public NotificationsManagerBase {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.IOSNotificationsManager";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IOSNotificationsManager>& record);

    using NotificationsManagerBase::NotificationsManagerBase;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Schedule(const std::shared_ptr<NotificationLink>& notificationLink, int64_t secondsDelay,
                  const std::optional<std::string>& extraId) override;
    void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, int64_t secondsDelay,
                         const std::optional<std::string>& extraId,
                         const std::optional<std::string>& bigIconId) override;
    void Cancel(const std::shared_ptr<NotificationLink>&, const std::optional<std::string>&) override {}
};

}  // namespace qorvane::notifications
