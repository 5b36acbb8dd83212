// Local notifications: the module's start, come-back notifications at pauses, the fire-time rules,
// the saved cache and Enabled, over a recording platform and over the embedded SQLite one (ids
// never reused, values bound, the 1 Hz poll that delivers due rows, the opening intent).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "FakeNotificationPlatform.h"
#include "assets/save/SaveStorageManager.h"
#include "kernel/app/IBoot.h"
#include "platform/base/Errors.h"
#include "platform/boot/PlatformLayer.h"
#include "platform/device/DataFolder.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"
#include "services/notifications/NotificationsManager.h"
#include "services/notifications/NotificationsTypes.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"

namespace notiftest {
namespace {

using namespace qorvane::notifications;
using platform::sdk::SqliteNotificationPlatform;

// A link whose asset the test hands over (as if preloaded).
template <typename L, typename A>
struct Given : L {
    // Storing the asset at construction means that code reading the link finds it without a load.
    // The this-> is needed because Store comes from a base that depends on a template parameter.
    Given(std::string path, std::shared_ptr<A> asset) : L(std::move(path)) { this->Store(std::move(asset)); }
};

// Only the pause subscription is real. The other Add methods register nothing and return token 0,
// and their Remove methods return false, so raising paused is the one app event a test can send
// through this boot.
class PausingBoot : public vantor::core::IBoot {
public:
    platform::Event<> paused;
    std::shared_ptr<vantor::core::GlobalEvent> AppInitialized() const override { return nullptr; }
    void IgnoreNextPauseEvent() override {}
    vantor::core::IPromisePtr<> Restart() override { return vantor::core::Promise<>::Resolved(); }
    platform::SubscriptionToken AddOnPaused(std::function<void()> h) override { return paused.Subscribe(std::move(h)); }
    bool RemoveOnPaused(platform::SubscriptionToken t) override { return paused.Unsubscribe(t); }
    platform::SubscriptionToken AddOnResumed(std::function<void()>) override { return 0; }
    bool RemoveOnResumed(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnInitialized(std::function<void()>) override { return 0; }
    bool RemoveOnInitialized(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnFocused(std::function<void(bool)>) override { return 0; }
    bool RemoveOnFocused(platform::SubscriptionToken) override { return false; }
    std::shared_ptr<vantor::core::BootConfig> Config() const override { return nullptr; }
};

// Managers and SQLite platforms made by a test share this fixture's clock, storage and log through
// pointers and captured this. Changing now therefore moves time for all of them at once, and they
// must not be used after the fixture is gone.
struct Notifications : ::testing::Test {
    // In UTC this is 2023-11-14 22:13:20, from which the written-out times in the tests follow:
    // three seconds later is 22:13:23.
    static constexpr int64_t T = 1'700'000'000;
    testsupport::TempFolder folder;
    PausingBoot boot;
    uitest::FakeLocalization local;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    std::shared_ptr<NotificationsConfig> config = std::make_shared<NotificationsConfig>();
    std::shared_ptr<Notification> comeBack = std::make_shared<Notification>();
    std::vector<std::string> log;
    int64_t now = T;
    // Waits handed to the SQLite platform, run by Tick.
    std::vector<std::pair<int64_t, std::function<void()>>> waits;

    Notifications() {
        // The tests compare formatted times as text, so the zone is fixed first. tzset makes the C
        // library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        platform::RegisterPlatformLayer();
        RegisterNotificationsTypes(platform::reflect::TypeRegistry::Default());
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        comeBack->titleKey = "come_back_title";
        comeBack->textKey = "come_back_text";
        // The 8 is in hours: 8 x 3600 = 28800 seconds, the offset the pause test expects. It is
        // also appended to the path to form the cache id, Notifications/ComeBack8.
        config->comeBackNotifications.push_back(
            {8, std::make_shared<Given<NotificationLink, Notification>>("Notifications/ComeBack", comeBack)});
    }
    // Call this before Init. It is a template so that both manager classes can use it, and it
    // leaves platform alone because each test picks its own. Storage is the fixture's, so a second
    // manager finds what the first one saved.
    template <typename M>
    void Wire(M& m) {
        m.config = config;
        m.storage = storage.get();
        m.localization = &local;
        m.boot = &boot;
        m.unixNow = [this] { return now; };
        m.logSink = [this](const std::string& line) { log.push_back(line); };
    }
    // Each call opens the same file, so a second instance sees the rows of the first, as after a
    // restart. A wait is kept as an absolute time with the fraction of a second cut off: 1 second
    // asked for at T becomes T + 1.
    std::shared_ptr<SqliteNotificationPlatform> Sqlite() {
        return std::make_shared<SqliteNotificationPlatform>((folder.path() / "notifications.db").string(),
                                                            [this] { return now; },
                                                            [this](float seconds, std::function<void()> action) {
                                                                waits.push_back({now + int64_t(seconds), action});
                                                            });
    }
    // Moves the clock on second by second, running the platform's due waits.
    void Tick(int64_t seconds) {
        for (int64_t i = 0; i < seconds; ++i) {
            ++now;
            // The list is emptied before the actions run, because an action may queue its next
            // wait and would otherwise change the list under the loop. A new wait is looked at
            // from the next second on: one that runs at T + 1 and asks for another second is due
            // at T + 2.
            auto due = std::move(waits);
            waits.clear();
            for (auto& [at, action] : due) {
                if (at <= now)
                    action();
                else
                    waits.push_back({at, action});
            }
        }
    }
};

TEST_F(Notifications, StartClearsEverythingRegistersTheChannelAndLogsTheOpeningIntent) {
    auto platform = std::make_shared<FakeNotificationPlatform>();
    platform->intent = platform::sdk::NotificationIntent{7, "default", "type:Notifications-ComeBack time:x"};
    AndroidNotificationsManager m;
    Wire(m);
    m.platform = platform;
    m.Init();
    // The whole list is compared, so the order counts too: the channel is registered before the
    // clearing, and the opening intent is read last. The channel entry reads id, name, description
    // and importance, and the en: prefix marks text that went through the fake localization.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{
                                   "initialize", "registerChannel default|en:default|en:default_desc|4",
                                   "cancelAllDisplayed", "cancelAllScheduled", "cancelAll", "lastNotificationIntent"}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "app opened from notification: id 7 from channel default, intent data is: "
              "type:Notifications-ComeBack time:x");

    // One that arrives while the app runs is cancelled first, then logged.
    platform->calls.clear();
    platform->Deliver({12, "Hi", "Come back", "default"});
    EXPECT_EQ(platform->calls, std::vector<std::string>{"cancel 12"});
    EXPECT_EQ(
        log.back(),
        "Notification received : 12\n\n Notification received: \n .Title: Hi\n .Body: Come back\n .Channel: default");
    // The fake still raises its event after this, so an empty call list shows that the manager no
    // longer listens to it.
    m.Unload();
    platform->calls.clear();
    platform->Deliver({13, "Hi", "Again", "default"});
    EXPECT_TRUE(platform->calls.empty());
}

TEST_F(Notifications, EachPauseSchedulesTheComeBackNotificationAgainInPlaceOfTheLast) {
    auto platform = Sqlite();
    AndroidNotificationsManager m;
    Wire(m);
    m.platform = platform;
    m.Init();
    boot.paused.Raise();
    // Without an argument List returns the rows that are still scheduled; the cancelled ones have
    // to be asked for by state, as below.
    auto rows = platform->List();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fireUnix, T + 28800);
    EXPECT_EQ(rows[0].title, "en:come_back_title");
    EXPECT_EQ(rows[0].channel, "default");
    // 22:13:20 plus eight hours passes midnight, hence the 15th. The intent has a dash where the
    // link's path has a slash, while the cache id keeps the slash.
    EXPECT_EQ(rows[0].intentData, "type:Notifications-ComeBack time:2023-11-15 06:13:20");
    EXPECT_EQ(log.back(), "Notification scheduled: Notifications/ComeBack8, time: 2023-11-15 06:13:20");
    auto saved = storage->Load<NotificationsCache>();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Entries().size(), 1u);
    EXPECT_EQ(saved->Entries()[0].notificationId, "Notifications/ComeBack8");
    const int first = rows[0].id;

    // The second pause comes a minute later with the same cache id. The earlier row is cancelled
    // and a new one gets a higher id, so one scheduled row and one cache entry remain.
    now += 60;
    boot.paused.Raise();
    rows = platform->List();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GT(rows[0].id, first);
    EXPECT_EQ(platform->List("cancelled").size(), 1u);
    EXPECT_EQ(platform->List("cancelled")[0].id, first);
    EXPECT_EQ(storage->Load<NotificationsCache>()->Entries().size(), 1u);

    // The next start clears them all; the come-back entry's id is cancelled again, harmlessly.
    AndroidNotificationsManager restarted;
    Wire(restarted);
    // A new platform object over the same file, together with the same storage, plays the part of
    // the next start.
    restarted.platform = Sqlite();
    restarted.Init();
    EXPECT_TRUE(restarted.platform
                    ? std::static_pointer_cast<SqliteNotificationPlatform>(restarted.platform)->List().empty()
                    : false);
}

TEST_F(Notifications, FireTimesTextIdsAndIconsOfScheduleDefault) {
    struct Case {
        const char* name;
        int64_t delay;
        std::optional<std::string> extraId, bigIcon;
        int64_t fireIn;
        const char* textId;
        const char* largeIcon;
    };
    // The fire delay is the larger of the delay and 300 seconds: 60 becomes 300, while 301, just
    // above the limit, stays as it is. The text id is title key, text key and extra id joined, so
    // title, msg and _q1 give titlemsg_q1.
    const Case cases[] = {
        {"a short delay is raised to the minimum", 60, std::nullopt, std::nullopt, 300, "titlemsg", "icon_large"},
        {"a long delay stays", 7200, std::string("_q1"), std::string(""), 7200, "titlemsg_q1", "icon_large"},
        {"a big icon is used", 301, std::nullopt, std::string("wheel"), 301, "titlemsg", "wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto platform = std::make_shared<FakeNotificationPlatform>();
        AndroidNotificationsManager m;
        Wire(m);
        m.platform = platform;
        m.Init();
        // Drops what Init logged, so that the last line checked below belongs to the scheduling
        // call.
        log.clear();
        m.ScheduleDefault("title", "msg", c.delay, c.extraId, c.bigIcon);
        ASSERT_EQ(platform->sent.size(), 1u);
        EXPECT_EQ(platform->sent[0].fireTime, T + c.fireIn);
        EXPECT_EQ(platform->sent[0].title, "en:title");
        EXPECT_EQ(platform->sent[0].text, "en:msg");
        EXPECT_EQ(platform->sent[0].smallIcon, "icon_small");
        EXPECT_EQ(platform->sent[0].largeIcon, c.largeIcon);
        // rfind with position 0 only tests the start of the string, which leaves the formatted
        // time after it open.
        EXPECT_EQ(platform->sent[0].intentData.rfind("type:title time:", 0), 0u);
        EXPECT_EQ(log.back().rfind(std::string("Notification scheduled: ") + c.textId + ", time: ", 0), 0u)
            << log.back();
    }
}

TEST_F(Notifications, TwoTextIdsCoexistTheSameOneReplacesAndDisablingSchedulesNothingNew) {
    auto platform = std::make_shared<FakeNotificationPlatform>();
    AndroidNotificationsManager m;
    Wire(m);
    m.platform = platform;
    m.Init();
    platform->calls.clear();
    // The fake hands out ids 1 and 2 for the text ids ab and cd. The third call has the text id ab
    // again, so id 1 is cancelled before the replacement is sent, and the cache still holds two
    // entries.
    m.ScheduleDefault("a", "b", 600, std::nullopt, std::nullopt);
    m.ScheduleDefault("c", "d", 600, std::nullopt, std::nullopt);
    m.ScheduleDefault("a", "b", 900, std::nullopt, std::nullopt);
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"send en:a on default", "send en:c on default", "cancel 1",
                                                         "send en:a on default"}));
    EXPECT_EQ(m.Cache().Entries().size(), 2u);

    platform->calls.clear();
    m.SetEnabled(false);
    // Read back from storage right away, so the switch has to be saved by SetEnabled itself and
    // not at a later pause.
    EXPECT_FALSE(storage->Load<NotificationsCache>()->enabled);
    m.ScheduleDefault("e", "f", 600, std::nullopt, std::nullopt);
    boot.paused.Raise();
    EXPECT_TRUE(platform->calls.empty());  // nothing new, nothing cancelled

    // The compute-only variant keeps the same rules and sends nothing.
    m.Unload();
    // The first manager was unloaded just before, so the pause raised below reaches only this one.
    // It starts out disabled because it takes over the cache saved above.
    IOSNotificationsManager ios;
    Wire(ios);
    ios.Init();
    EXPECT_FALSE(ios.Enabled());  // the saved cache
    ios.SetEnabled(true);
    // The result is the fire time, not the delay: 10 seconds are raised to 300, giving T + 300.
    EXPECT_EQ(ios.CanSchedule(10), std::optional<int64_t>(T + 300));
    boot.paused.Raise();
    EXPECT_TRUE(platform->calls.empty());
}

TEST_F(Notifications, AComeBackLinkWithoutAnAssetIsSkippedWithAWarning) {
    // Two ways to have no asset: a null link, and a link with a path in which nothing was stored.
    // Each costs one warning, which makes the two counted below.
    config->comeBackNotifications.push_back({2, nullptr});
    config->comeBackNotifications.push_back({3, std::make_shared<NotificationLink>("Notifications/Missing")});
    auto platform = std::make_shared<FakeNotificationPlatform>();
    AndroidNotificationsManager m;
    Wire(m);
    m.platform = platform;
    m.Init();
    // Capturing starts after Init, so only warnings from the pause are counted.
    platform::ScopedLogCapture capture;
    boot.paused.Raise();
    EXPECT_EQ(platform->sent.size(), 1u);  // the 8-hour one
    EXPECT_EQ(capture.Sink().Count(platform::LogLevel::Warning), 2u);
}

TEST_F(Notifications, TheSqlitePlatformDeliversDueRowsOnceASecondAndNeverReusesAnId) {
    auto platform = Sqlite();
    std::vector<std::string> received;
    // The connection is kept in a local so that the handler stays subscribed for the whole test.
    auto c = platform->onNotificationReceived.Connect(
        [&](platform::sdk::ReceivedNotification n) { received.push_back(std::to_string(n.id) + " " + n.title); });
    platform->initialize();
    // A title that would change an SQL text is stored as it stands.
    const std::string odd = "it's'); DROP TABLE notifications;--";
    const int a = platform->send({odd, "x", now + 3, "s", "l", "type:a"}, "default");
    const int b = platform->send({"later", "y", now + 10, "s", "l", "type:b"}, "default");
    EXPECT_EQ(
        platform::sdk::SqliteNotificationPlatform::DescribeScheduled((folder.path() / "notifications.db").string()),
        (std::vector<std::string>{"id " + std::to_string(a) + " at 2023-11-14 22:13:23 on default: " + odd,
                                  "id " + std::to_string(b) + " at 2023-11-14 22:13:30 on default: later"}));
    // The clock stands at T + 2 after this, one second short of the first row's time; the next
    // Tick reaches T + 3 and delivers it.
    Tick(2);
    EXPECT_TRUE(received.empty());
    Tick(1);
    EXPECT_EQ(received, std::vector<std::string>{std::to_string(a) + " " + odd});
    EXPECT_EQ(platform->List("displayed").size(), 1u);
    // The second row is cancelled at T + 3, before its time of T + 10. The 20 seconds that follow
    // pass that time, so a count still at one shows both that a cancelled row is not delivered and
    // that a displayed one is not delivered twice.
    platform->cancel(b);
    Tick(20);
    EXPECT_EQ(received.size(), 1u);
    platform->cancelAllDisplayed();
    // One is the row cancelled by id, the other the displayed row that was just cleared.
    EXPECT_EQ(platform->List("cancelled").size(), 2u);

    // Reopened: the next id is new even though every row is cancelled.
    platform::sdk::SqliteNotificationPlatform::SetLaunchNotification(a);
    auto reopened = Sqlite();
    const int c2 = reopened->send({"next", "z", now + 400, "", "", ""}, "default");
    EXPECT_GT(c2, b);
    ASSERT_TRUE(reopened->lastNotificationIntent());
    // The row of that id was cancelled above, yet its intent data can still be read, so cancelling
    // keeps the row.
    EXPECT_EQ(reopened->lastNotificationIntent()->intentData, "type:a");
    // The launch id is static and would carry over into later tests. The same object then returns
    // nothing, so the id is looked up at each call and not kept from construction.
    platform::sdk::SqliteNotificationPlatform::SetLaunchNotification(std::nullopt);
    EXPECT_FALSE(reopened->lastNotificationIntent());
}

TEST_F(Notifications, AFileThatIsNoDatabaseIsAClearError) {
    // The text has to be in place before the platform opens the path, since the error is expected
    // from the constructor.
    std::ofstream(folder.path() / "notifications.db") << "not a database at all, just some text that is long enough";
    EXPECT_THROW(Sqlite(), platform::IoException);
    // The module's init fails with it instead of running without notifications silently.
    AndroidNotificationsManager m;
    Wire(m);
    // No platform is handed to this manager, so Init has to open its own, and the override leads
    // it to the broken file. The override is static and is therefore cleared again before the test
    // ends.
    platform::device::DataFolder::SetOverride(folder.path().string());
    bool failed = false;
    m.Init()->Catch([&](const std::exception_ptr&) { failed = true; });
    platform::device::DataFolder::ClearOverride();
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace notiftest
