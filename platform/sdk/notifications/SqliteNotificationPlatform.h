#pragma once
// The embedded local-notifications platform: an SQLite file (notifications.db in the data folder)
//
//   channels(id TEXT PRIMARY KEY, name, description, importance)
//   notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, channel, title, text, small_icon,
//                 large_icon, intent_data, fire_unix, state)      state: scheduled, displayed,
//                                                                 cancelled
//
// AUTOINCREMENT never hands out an id twice, so a stale id cannot cancel a newer notification.
// While the app runs, Poll (once a second on the main loop, through the scheduler given) turns the
// due scheduled rows into displayed ones and raises onNotificationReceived for each, in fire-time
// order. The notification that opened the app is the one named by SetLaunchNotification (the
// command line's --opened-from-notification). Every value goes into SQL as a bound parameter.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/notifications/INotificationPlatform.h"

struct sqlite3;

namespace platform::sdk {

// One row of the notifications table.
struct StoredNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;
    int64_t fireUnix = 0;
    std::string state;
};

class SqliteNotificationPlatform : public INotificationPlatform {
public:
    // Runs `action` after `seconds` of unscaled time, never now.
    using Scheduler = std::function<void(float seconds, std::function<void()> action)>;
    using UnixClock = std::function<int64_t()>;

    // Opens (creating when missing) the database at `path`. Throws platform::IoException when it
    // cannot be opened or is not a notifications database.
    SqliteNotificationPlatform(const std::string& path, UnixClock clock, Scheduler schedule);
    ~SqliteNotificationPlatform() override;
    SqliteNotificationPlatform(const SqliteNotificationPlatform&) = delete;
    SqliteNotificationPlatform& operator=(const SqliteNotificationPlatform&) = delete;

    // The notification (by id) that this run was opened from; read by lastNotificationIntent.
    static void SetLaunchNotification(std::optional<int> id);
    static std::optional<int> LaunchNotification();

    // Starts the 1 Hz poll (once).
    void initialize() override;
    void registerChannel(const NotificationChannelInfo& channel) override;
    void cancelAllDisplayed() override;
    void cancelAllScheduled() override;
    void cancelAll() override;
    std::optional<NotificationIntent> lastNotificationIntent() override;
    int send(const PlatformNotification& notification, const std::string& channelId) override;
    void cancel(int id) override;

    // Turns the rows due at `now` into displayed ones and raises the received event for each.
    // Returns how many arrived.
    int Poll(int64_t now);
    void Poll() { Poll(clock()); }

    // Rows in the given state ("" for all), by fire time then id.
    std::vector<StoredNotification> List(const std::string& state = "scheduled") const;
    std::vector<NotificationChannelInfo> Channels() const;
    // The scheduled rows of the database at `path` as lines "id <id> at <local time> on <channel>:
    // <title>" (for people and checks); throws platform::IoException when it cannot be read.
    static std::vector<std::string> DescribeScheduled(const std::string& path);

    // Called with each notification that arrives, after the event (the window's toast).
    std::function<void(const ReceivedNotification&)> onShown;

private:
    void Exec(const char* sql);
    void SetState(const char* where, const std::string& toState);
    void SchedulePoll();

    sqlite3* db = nullptr;
    UnixClock clock;
    Scheduler schedule;
    bool polling = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// "%Y-%m-%d %H:%M:%S" in local time (localtime_r).
std::string LocalDateTimeText(int64_t unixSeconds);

}  // namespace platform::sdk
