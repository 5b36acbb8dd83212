/*
 * Turns requests for local notifications into platform notifications and remembers which platform
 * id belongs to which text id. The shared base loads the config, cache and clock lazily, decides
 * whether and when a notification may fire, and schedules the come-back messages at each pause.
 * The Android manager builds the message, cancels the one cached under the same text id, sends the
 * new one and saves its id. Its init must run before anything can be sent, since it sets up the
 * platform and the channel. The iOS manager goes through the same timing checks but only logs.
 */
#include "services/notifications/NotificationsManager.h"

#include <algorithm>
#include <chrono>

#include "assets/localization/ILocalizationManager.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/time/IClock.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/input/Screen.h"
#include "platform/json/RecordBuilder.h"
#include "platform/sdk/OnScreen.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::notifications {

using platform::sdk::LocalDateTimeText;
using platform::sdk::PlatformNotification;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

int PlatformImportance(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::None: return 0;
        case NotificationImportance::Low: return 2;
        case NotificationImportance::High: return 4;
    }
    // Reached only by a value outside the enum, since each named importance returns above.
    return 3;
}

// On a miss the id is set to -1, so the caller must go by the returned bool.
bool NotificationsCache::TryGetId(const std::string& notificationId, int32_t& id) const {
    for (const NotificationCache& entry : notifications)
        if (entry.notificationId == notificationId) {
            id = entry.id;
            return true;
        }
    id = -1;
    return false;
}

// Erasing before appending keeps one entry per text id, so the first match in TryGetId is also the
// latest id. The change is in memory only until SaveCache runs.
void NotificationsCache::SetId(const std::string& notificationId, int32_t id) {
    std::erase_if(notifications, [&](const NotificationCache& e) { return e.notificationId == notificationId; });
    notifications.push_back({notificationId, id});
}

// --- the shared base ------------------------------------------------------------------------------

NotificationsManagerBase::NotificationsManagerBase(std::shared_ptr<vantor::core::ModuleConfigLink> link)
    : Module(std::move(link)) {}

NotificationsManagerBase::~NotificationsManagerBase() = default;

// Gives the link's path without separators, for the intent data: "a/b\c" becomes "a-b-c". Text ids
// keep the raw path, so the two forms must not be mixed when looking up the cache.
std::string NotificationsManagerBase::LinkText(const std::string& path) {
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '-');
    std::replace(text.begin(), text.end(), '\\', '-');
    return text;
}

// After this call the config is never null: without an asset a default one stands in, with no
// come-back messages and a minimum delay of 300 seconds. The first config found is kept for later
// calls.
void NotificationsManagerBase::LoadConfig() {
    if (!config) config = GetModuleConfig<NotificationsConfig>();
    if (!config) config = std::make_shared<NotificationsConfig>();
}

// A storage set directly on the manager wins over the app's. The result may be null, and both the
// load and the save then do without it.
vantor::core::ISaveStorage* NotificationsManagerBase::Storage() const {
    if (storage) return storage;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

vantor::core::IBoot* NotificationsManagerBase::Boot() const {
    if (boot) return boot;
    return app ? app->Boot() : nullptr;
}

void NotificationsManagerBase::Note(const std::string& line) const {
    Log(line);
    if (logSink) logSink(line);
}

// Without a localization manager the key itself is shown as the text.
std::string NotificationsManagerBase::Text(const std::string& key) {
    vantor::core::ILocalizationManager* local = localization;
    if (!local && app) local = app->Local();
    return local ? local->GetText(key) : key;
}

// Loads the saved cache on first use and keeps it. If there is no storage or no saved record, a
// fresh cache with notifications enabled takes its place, so the reference is always valid.
NotificationsCache& NotificationsManagerBase::Cache() {
    if (!cache) {
        if (vantor::core::ISaveStorage* s = Storage()) cache = s->Load<NotificationsCache>();
        if (!cache) cache = std::make_shared<NotificationsCache>();
    }
    return *cache;
}

void NotificationsManagerBase::SaveCache() {
    if (vantor::core::ISaveStorage* s = Storage()) s->Save<NotificationsCache>(cache);
}

void NotificationsManagerBase::SetEnabled(bool enabled) {
    // The call to Cache() also guarantees that the pointer used on the next line is set. An
    // unchanged value is not written to storage.
    if (Cache().enabled == enabled) return;
    cache->enabled = enabled;
    SaveCache();
}

// Returns the fire time in Unix seconds, or nothing while notifications are disabled. The delay is
// raised to the configured minimum: with 300, a request for 60 seconds fires at now + 300 and one
// for 3600 at now + 3600. A zero or negative delay is raised the same way. When a time is returned
// the config is loaded, which ScheduleDefault relies on.
std::optional<int64_t> NotificationsManagerBase::CanSchedule(int64_t secondsDelay) {
    if (!Enabled()) return std::nullopt;
    LoadConfig();
    const int64_t delay = std::max<int64_t>(secondsDelay, config->minSecondsUntilFirstNotification);
    return CurrentUnix() + delay;
}

// Takes the time from the injected function if there is one, then from the app's clock, and from
// the system clock only when both are absent.
int64_t NotificationsManagerBase::CurrentUnix() const {
    if (unixNow) return unixNow();
    if (vantor::core::IClock* clock = app ? app->Clock() : nullptr) return clock->Now().Value();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void NotificationsManagerBase::SubscribePause() {
    vantor::core::IBoot* b = Boot();
    if (!b) {
        platform::Log::Warning("Notifications: no boot module; nothing is scheduled at pauses");
        return;
    }
    // The boot module is remembered so that Unload removes the handler from the same object it was
    // added to.
    pausedOn = b;
    pauseToken = b->AddOnPaused([this] { OnPaused(); });
}

// The hours serve both as the delay and as the extra id: 8 hours gives 28800 seconds and a text id
// ending in "8". On Android each pause therefore replaces the message of the pause before, and
// messages sharing a link stay apart if their hours differ.
void NotificationsManagerBase::OnPaused() {
    LoadConfig();
    for (const auto& comeBack : config->comeBackNotifications)
        Schedule(comeBack.notification, int64_t(comeBack.hours) * 3600, std::to_string(comeBack.hours));
}

// Clearing both fields makes a second call skip the removal.
void NotificationsManagerBase::Unload() {
    if (pausedOn && pauseToken != 0) pausedOn->RemoveOnPaused(pauseToken);
    pausedOn = nullptr;
    pauseToken = 0;
    Module::Unload();
}

// Returns null, with a warning, for a missing or empty link and for an asset that is not loaded.
// It does not start a load itself, so a caller that gets null drops the request.
std::shared_ptr<Notification> NotificationsManagerBase::NotificationOf(const std::shared_ptr<NotificationLink>& link) {
    if (!link || link->IsEmpty()) {
        platform::Log::Warning("Notifications: a notification without an asset link is skipped");
        return nullptr;
    }
    std::shared_ptr<Notification> notification = link->Value();
    if (!notification) platform::Log::Warning("Notifications: " + link->GetPath() + " is not loaded; skipped");
    return notification;
}

// --- Android (the local-notifications platform) -----------------------------------------------------

AndroidNotificationsManager::~AndroidNotificationsManager() { *alive = false; }

std::shared_ptr<platform::sdk::INotificationPlatform> AndroidNotificationsManager::MakeEmbeddedPlatform() {
    const std::string path = (platform::device::DataFolder::Path() / "notifications.db").string();
    // The flag is checked twice, when the platform asks for a delay and again when the timer ends,
    // because the manager may be gone by then. Without a timer the action is dropped.
    auto schedule = [this, weak = std::weak_ptr<bool>(alive)](float seconds, std::function<void()> action) {
        if (weak.expired()) return;
        vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
        if (!timer) return;
        timer->WaitForUnscaled(seconds)->Done([weak, action] {
            if (!weak.expired()) action();
        });
    };
    // The platform reads the same clock that CanSchedule uses, so fire times and the platform's
    // idea of now agree, even with an injected clock.
    auto sqlite = std::make_shared<platform::sdk::SqliteNotificationPlatform>(
        path, [this]() -> int64_t { return CurrentUnix(); }, schedule);
    // In the window a notification that arrives shows as a small toast.
    if (platform::sdk::OnScreen::Active())
        sqlite->onShown = [this](const platform::sdk::ReceivedNotification& n) {
            vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
            const float x = float(platform::Screen::width()) / 2, y = float(platform::Screen::height()) * 0.85f;
            if (windows) windows->ShowTooltip(n.title + ": " + n.text, {x, y, 0}, 3);
        };
    return sqlite;
}

std::string AndroidNotificationsManager::ChannelId() const { return channelId; }

// Prepares the platform, registers the channel, clears old notifications, and only then listens
// for new ones and for pauses. If the embedded platform can't be created, the promise is rejected
// and the platform stays null, so later sends end in a warning.
IPromisePtr<> AndroidNotificationsManager::GetInitPromise() {
    LoadConfig();
    // A platform that is already set is kept, and the embedded one is not built.
    if (!platform) {
        try {
            platform = MakeEmbeddedPlatform();
        } catch (const std::exception&) {
            return Promise<>::Rejected(std::current_exception());
        }
    }
    platform->initialize();

    NotificationChannel fallback;
    std::shared_ptr<NotificationChannel> channel = config->defaultChannel ? config->defaultChannel->Value() : nullptr;
    if (!channel) platform::Log::Warning("Notifications: no default channel asset; the channel \"default\" is used");
    // The reference points either to the asset or to the local fallback, which lives until the
    // function returns. The fallback has the id "default" and high importance, registered as level
    // 4.
    const NotificationChannel& c = channel ? *channel : fallback;
    channelId = c.id;
    platform->registerChannel({c.id, Text(c.nameKey), Text(c.description), PlatformImportance(c.importance)});

    // Every start clears what earlier runs displayed or scheduled, but the cache keeps its old
    // text ids.
    platform->cancelAllDisplayed();
    platform->cancelAllScheduled();
    platform->cancelAll();

    // One that arrives while the app runs is taken down at once.
    cancelOnReceive = platform->onNotificationReceived.Connect(
        [this](platform::sdk::ReceivedNotification n) { platform->cancel(n.id); });
    if (std::optional<platform::sdk::NotificationIntent> intent = platform->lastNotificationIntent())
        Note(platform::Format("app opened from notification: id {0} from channel {1}, intent data is: {2}",
                              std::to_string(intent->id), intent->channel, intent->intentData));
    logOnReceive = platform->onNotificationReceived.Connect([this](platform::sdk::ReceivedNotification n) {
        Note("Notification received : " + std::to_string(n.id) + "\n" +
             "\n Notification received: \n .Title: " + n.title + "\n .Body: " + n.text + "\n .Channel: " + n.channel);
    });
    // Pauses are subscribed to after the channel id is set, since the pause handler sends on that
    // channel.
    SubscribePause();
    for (const auto& comeBack : config->comeBackNotifications)
        if (comeBack.notification) CancelCached(comeBack.notification->GetPath() + std::to_string(comeBack.hours));
    return Module::GetInitPromise();
}

// Both receive handlers capture this manager, so they are disconnected before the base lets go of
// the pause handler.
void AndroidNotificationsManager::Unload() {
    cancelOnReceive.Disconnect();
    logOnReceive.Disconnect();
    NotificationsManagerBase::Unload();
}

void AndroidNotificationsManager::OnPaused() { NotificationsManagerBase::OnPaused(); }

// Does nothing if the platform is not set up or the text id was never cached. The cache entry
// stays after the cancel.
void AndroidNotificationsManager::CancelCached(const std::string& textId) {
    int32_t id = -1;
    if (platform && Cache().TryGetId(textId, id)) platform->cancel(id);
}

void AndroidNotificationsManager::Schedule(const std::shared_ptr<NotificationLink>& link, int64_t secondsDelay,
                                           const std::optional<std::string>& extraId) {
    const std::optional<int64_t> fireTime = CanSchedule(secondsDelay);
    if (!fireTime) return;
    std::shared_ptr<Notification> notification = NotificationOf(link);
    // A non-null asset also proves that the link is set, so its path can be read below without
    // another check.
    if (!notification) return;
    PlatformNotification n;
    n.title = Text(notification->titleKey);
    n.text = Text(notification->textKey);
    n.fireTime = *fireTime;
    n.smallIcon = notification->smallIconId;
    n.largeIcon = notification->largeIconId;
    // The texts and the time are resolved now and stored in the notification; the time written
    // here is the final one, after the minimum delay.
    n.intentData = "type:" + LinkText(link->GetPath()) + " time:" + LocalDateTimeText(*fireTime);
    SetNewNotification(n, link->GetPath() + extraId.value_or(""));
}

void AndroidNotificationsManager::ScheduleDefault(const std::string& titleKey, const std::string& messageKey,
                                                  int64_t secondsDelay, const std::optional<std::string>& extraId,
                                                  const std::optional<std::string>& bigIconId) {
    const std::optional<int64_t> fireTime = CanSchedule(secondsDelay);
    if (!fireTime) return;
    PlatformNotification n;
    n.title = Text(titleKey);
    n.text = Text(messageKey);
    n.fireTime = *fireTime;
    n.smallIcon = config->defaultSmallIcon;
    // An empty icon id counts as missing and gives the configured large icon.
    n.largeIcon = bigIconId && !bigIconId->empty() ? *bigIconId : config->defaultLargeIcon;
    n.intentData = "type:" + titleKey + " time:" + LocalDateTimeText(*fireTime);
    SetNewNotification(n, titleKey + messageKey + extraId.value_or(""));
}

void AndroidNotificationsManager::Cancel(const std::shared_ptr<NotificationLink>& link,
                                         const std::optional<std::string>& extraId) {
    if (!link) return;
    CancelCached(link->GetPath() + extraId.value_or(""));
}

void AndroidNotificationsManager::SetNewNotification(const PlatformNotification& notification,
                                                     const std::string& textId) {
    if (!platform) {
        platform::Log::Warning("Notifications: the module is not initialised; " + textId + " is not scheduled");
        return;
    }
    // The old notification must be cancelled before SetId overwrites its platform id, which is the
    // only handle to it.
    CancelCached(textId);
    const int id = platform->send(notification, channelId);
    // A failed send leaves the cache as it was and saves nothing.
    if (id < 0) return;  // the platform said why
    Cache().SetId(textId, id);
    Note("Notification scheduled: " + textId + ", time: " + LocalDateTimeText(notification.fireTime));
    SaveCache();
}

// --- iOS (bookkeeping only) ----------------------------------------------------------------------------

IPromisePtr<> IOSNotificationsManager::GetInitPromise() {
    // Pauses are subscribed to here too, so each come-back message reaches Schedule below and is
    // logged.
    LoadConfig();
    SubscribePause();
    return Module::GetInitPromise();
}

void IOSNotificationsManager::Schedule(const std::shared_ptr<NotificationLink>& link, int64_t secondsDelay,
                                       const std::optional<std::string>& extraId) {
    const std::optional<int64_t> fireTime = CanSchedule(secondsDelay);
    // The disabled state and a null link end the request silently; the asset is not looked up, as
    // only its path is logged.
    if (!fireTime || !link) return;
    Log("Notification not sent on this platform: " + link->GetPath() + extraId.value_or("") +
        ", time: " + LocalDateTimeText(*fireTime));
}

void IOSNotificationsManager::ScheduleDefault(const std::string& titleKey, const std::string& messageKey,
                                              int64_t secondsDelay, const std::optional<std::string>& extraId,
                                              const std::optional<std::string>&) {
    const std::optional<int64_t> fireTime = CanSchedule(secondsDelay);
    if (!fireTime) return;
    Log("Notification not sent on this platform: " + titleKey + messageKey + extraId.value_or("") +
        ", time: " + LocalDateTimeText(*fireTime));
}

void AndroidNotificationsManager::Describe(platform::json::RecordBuilder<AndroidNotificationsManager>& record) {
    // The mark names the config type by its registered name, and the factory passes the config
    // link to the constructor, which hands it on to the module base.
    record.Base<vantor::core::Module>()
        .Interface<INotificationsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(NotificationsConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<AndroidNotificationsManager>(link);
            });
}

void IOSNotificationsManager::Describe(platform::json::RecordBuilder<IOSNotificationsManager>& record) {
    record.Base<vantor::core::Module>()
        .Interface<INotificationsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(NotificationsConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<IOSNotificationsManager>(link);
            });
}

}  // namespace qorvane::notifications
