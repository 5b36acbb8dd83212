/*
 * Keeps local notifications as database rows and delivers them by polling. Sending inserts a
 * scheduled row, the poll marks due rows displayed and raises their events, and cancelling only
 * changes the state, so rows stay readable afterwards. The poll re-arms itself through the
 * scheduler and holds a weak pointer to notice that the platform is gone. The launch id is kept
 * for the whole process, apart from any instance, and must be set before lastNotificationIntent is
 * asked for it.
 */
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"

#include <sqlite3.h>

#include <ctime>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace platform::sdk {

namespace {

// A function-local static, made on first use, so the id can be set before a platform exists and is
// shared by all instances.
std::optional<int>& LaunchId() {
    static std::optional<int> id;
    return id;
}

// One prepared statement, finalised on every path.
class Statement {
public:
    // When the prepare fails, stmt stays null and the destructor does not run, so there is nothing
    // to finalise.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw IoException(std::string("Notifications database: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(stmt, index, value);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The class keeps no connection pointer; the statement itself knows which connection holds
        // the error text.
        throw IoException(std::string("Notifications database: ") + sqlite3_errmsg(sqlite3_db_handle(stmt)));
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, so that the count is that of the UTF-8 form.
        // NULL becomes an empty string.
        const unsigned char* text = sqlite3_column_text(stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column))
                    : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }

private:
    sqlite3_stmt* stmt = nullptr;
};

// RowOf reads these columns by position, so the two must change together. The trailing space lets
// callers append WHERE or ORDER BY directly.
constexpr const char* kSelectRow =
    "SELECT id, channel, title, text, small_icon, large_icon, intent_data, fire_unix, state FROM notifications ";

StoredNotification RowOf(const Statement& s) {
    StoredNotification n;
    n.id = static_cast<int>(s.Int(0));
    n.channel = s.Text(1);
    n.title = s.Text(2);
    n.text = s.Text(3);
    n.smallIcon = s.Text(4);
    n.largeIcon = s.Text(5);
    n.intentData = s.Text(6);
    n.fireUnix = s.Int(7);
    n.state = s.Text(8);
    return n;
}

// The flags decide what a missing file means: with SQLITE_OPEN_CREATE it is made, with
// SQLITE_OPEN_READONLY the open throws. The caller owns the returned connection and must close it.
// A locked database is retried for up to 1000 ms before a statement fails.
sqlite3* Open(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw IoException("The notifications database " + path + " cannot be opened: " + message);
    }
    sqlite3_busy_timeout(db, 1000);
    return db;
}

}  // namespace

std::string LocalDateTimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time that cannot be converted is shown as its plain number of seconds.
    if (!localtime_r(&t, &local)) return std::to_string(unixSeconds);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

void SqliteNotificationPlatform::SetLaunchNotification(std::optional<int> id) { LaunchId() = id; }
std::optional<int> SqliteNotificationPlatform::LaunchNotification() { return LaunchId(); }

SqliteNotificationPlatform::SqliteNotificationPlatform(const std::string& path, UnixClock unixClock,
                                                       Scheduler scheduler)
    : clock(std::move(unixClock)), schedule(std::move(scheduler)) {
    db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite opens files lazily, so a file that is not a database fails at the first Exec and not
    // in Open. The destructor does not run for a constructor that throws, so the connection is
    // closed here.
    try {
        Exec(
            "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, name TEXT, description TEXT, importance "
            "INTEGER)");
        Exec(
            "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT, title TEXT, "
            "text TEXT, small_icon TEXT, large_icon TEXT, intent_data TEXT, fire_unix INTEGER, state TEXT)");
        // The poll looks up the due scheduled rows only.
        Exec("CREATE INDEX IF NOT EXISTS notifications_due ON notifications(state, fire_unix)");
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

// A queued poll may outlive this object. Once the members are destroyed its weak pointer has
// expired, and it returns without touching the platform.
SqliteNotificationPlatform::~SqliteNotificationPlatform() {
    *alive = false;
    sqlite3_close(db);
}

void SqliteNotificationPlatform::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw IoException("Notifications database: " + message);
    }
}

void SqliteNotificationPlatform::initialize() {
    // Each poll schedules the next, so a second start would add a second chain and poll twice a
    // second.
    if (polling) return;
    polling = true;
    SchedulePoll();
}

// Without a scheduler nothing polls by itself and Poll must be called directly. The action must
// run later, never inside schedule, or this would recurse without end.
void SqliteNotificationPlatform::SchedulePoll() {
    if (!schedule) return;
    schedule(1, [this, weak = std::weak_ptr<bool>(alive)] {
        if (weak.expired()) return;
        try {
            Poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("Notifications: the poll failed: ") + e.what());
        }
        // Reached after a logged failure too, so one bad poll, such as a locked database, does not
        // stop later deliveries.
        SchedulePoll();
    });
}

// Registering a known id again replaces its row, so an app can register its channels at each
// start. An INSERT completes in a single step.
void SqliteNotificationPlatform::registerChannel(const NotificationChannelInfo& channel) {
    Statement s(db, "INSERT OR REPLACE INTO channels(id, name, description, importance) VALUES(?, ?, ?, ?)");
    s.Bind(1, channel.id).Bind(2, channel.name).Bind(3, channel.description).Bind(4, int64_t(channel.importance));
    s.Step();
}

// The condition is pasted into the SQL, so it must be fixed text, as in the three callers below;
// only the new state is bound.
void SqliteNotificationPlatform::SetState(const char* where, const std::string& toState) {
    Statement s(db, (std::string("UPDATE notifications SET state = ? WHERE ") + where).c_str());
    s.Bind(1, toState);
    s.Step();
}

void SqliteNotificationPlatform::cancelAllDisplayed() { SetState("state = 'displayed'", "cancelled"); }
void SqliteNotificationPlatform::cancelAllScheduled() { SetState("state = 'scheduled'", "cancelled"); }
void SqliteNotificationPlatform::cancelAll() { SetState("state <> 'cancelled'", "cancelled"); }

// An id without a row changes nothing and raises no error, which covers the -1 of a failed send.
void SqliteNotificationPlatform::cancel(int id) {
    Statement s(db, "UPDATE notifications SET state = 'cancelled' WHERE id = ?");
    s.Bind(1, int64_t(id));
    s.Step();
}

// The row is found whatever its state, so a displayed or cancelled notification still gives its
// intent. The launch id is not cleared, and later calls find it again.
std::optional<NotificationIntent> SqliteNotificationPlatform::lastNotificationIntent() {
    const std::optional<int> id = LaunchId();
    if (!id) return std::nullopt;
    Statement s(db, "SELECT id, channel, intent_data FROM notifications WHERE id = ?");
    s.Bind(1, int64_t(*id));
    if (!s.Step()) {
        Log::Warning("Notifications: the app was opened from notification " + std::to_string(*id) +
                     ", which the database does not hold");
        return std::nullopt;
    }
    return NotificationIntent{static_cast<int>(s.Int(0)), s.Text(1), s.Text(2)};
}

// The channel is not checked against the channels table, and a fire time already past is accepted:
// the next poll delivers it. Database errors are logged and become -1, so callers need no handler.
int SqliteNotificationPlatform::send(const PlatformNotification& n, const std::string& channelId) {
    try {
        Statement s(db,
                    "INSERT INTO notifications(channel, title, text, small_icon, large_icon, intent_data, fire_unix, "
                    "state) VALUES(?, ?, ?, ?, ?, ?, ?, 'scheduled')");
        s.Bind(1, channelId).Bind(2, n.title).Bind(3, n.text).Bind(4, n.smallIcon).Bind(5, n.largeIcon);
        s.Bind(6, n.intentData).Bind(7, n.fireTime);
        s.Step();
        // The last row id is kept per connection, so inserts made through another connection
        // cannot change it.
        return static_cast<int>(sqlite3_last_insert_rowid(db));
    } catch (const std::exception& e) {
        Log::Error(std::string("Notifications: cannot schedule \"") + n.title + "\": " + e.what());
        return -1;
    }
}

// Works in three passes: collect the due rows, mark them all, then raise the events. With now =
// 100 and rows id 3 at 90, id 1 at 100 and id 2 at 101, it raises 3, then 1, returns 2 and leaves
// id 2 scheduled. Handlers run over a copied list, so an already due notification that one of them
// sends waits for the next poll.
int SqliteNotificationPlatform::Poll(int64_t now) {
    std::vector<StoredNotification> due;
    {
        Statement s(
            db,
            (std::string(kSelectRow) + "WHERE state = 'scheduled' AND fire_unix <= ? ORDER BY fire_unix, id").c_str());
        s.Bind(1, now);
        while (s.Step()) due.push_back(RowOf(s));
    }
    // The select has ended before this loop, since changing state would move rows within the index
    // that it may be scanning. The state test in the UPDATE keeps a row cancelled in the meantime
    // from turning back to displayed.
    for (const StoredNotification& n : due) {
        // Marked first: a handler that cancels it (as the module does) finds it displayed.
        Statement s(db, "UPDATE notifications SET state = 'displayed' WHERE id = ? AND state = 'scheduled'");
        s.Bind(1, int64_t(n.id));
        s.Step();
    }
    for (const StoredNotification& n : due) {
        const ReceivedNotification received{n.id, n.title, n.text, n.channel};
        onNotificationReceived.Raise(received);
        // onShown is optional, and calling an empty std::function would throw.
        if (onShown) onShown(received);
    }
    return static_cast<int>(due.size());
}

// Equal fire times are ordered by id, which is the order of sending. An unknown state gives an
// empty list.
std::vector<StoredNotification> SqliteNotificationPlatform::List(const std::string& state) const {
    std::vector<StoredNotification> rows;
    if (state.empty()) {
        Statement s(db, (std::string(kSelectRow) + "ORDER BY fire_unix, id").c_str());
        while (s.Step()) rows.push_back(RowOf(s));
    } else {
        Statement s(db, (std::string(kSelectRow) + "WHERE state = ? ORDER BY fire_unix, id").c_str());
        s.Bind(1, state);
        while (s.Step()) rows.push_back(RowOf(s));
    }
    return rows;
}

std::vector<NotificationChannelInfo> SqliteNotificationPlatform::Channels() const {
    std::vector<NotificationChannelInfo> channels;
    Statement s(db, "SELECT id, name, description, importance FROM channels ORDER BY id");
    while (s.Step()) channels.push_back({s.Text(0), s.Text(1), s.Text(2), static_cast<int>(s.Int(3))});
    return channels;
}

// Static, with a read-only connection of its own, so it needs no platform object and neither
// creates nor changes the file. A line reads like "id 7 at 2030-01-02 09:00:00 on news: Hello".
std::vector<std::string> SqliteNotificationPlatform::DescribeScheduled(const std::string& path) {
    sqlite3* db = Open(path, SQLITE_OPEN_READONLY);
    std::vector<std::string> lines;
    try {
        Statement s(db, (std::string(kSelectRow) + "WHERE state = 'scheduled' ORDER BY fire_unix, id").c_str());
        while (s.Step()) {
            const StoredNotification n = RowOf(s);
            lines.push_back("id " + std::to_string(n.id) + " at " + LocalDateTimeText(n.fireUnix) + " on " + n.channel +
                            ": " + n.title);
        }
    } catch (...) {
        // The statement lives inside the try block, so it is already finalised on both paths when
        // the connection is closed.
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return lines;
}

}  // namespace platform::sdk
