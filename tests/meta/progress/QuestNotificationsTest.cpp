// Quest cooldown notifications on pause, read back from the notification store (SQLite): one per
// quest on cooldown whose delay is above the minimum, with the config's keys and fire time.
#include <gtest/gtest.h>

#include "meta/progress/ProgressTracker.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"
#include "services/notifications/NotificationsManager.h"
#include "tests/meta/wallet/MetaBackendFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace metatest;
using namespace qorvane::progresstracker;

TEST(QuestNotifications, PauseSchedulesQuestsComingOffCooldown) {
    MetaBackendFixture f;
    // Three quests, so that one test covers a delay well above the minimum, one exactly at it and
    // one that is already over.
    f.Server().SetTitleData("T1", "ProgressTrackerConfig", R"({"configSyncFrequencySeconds":0,"checkLiveVersion":false,
        "quests":[{"id":"a","targetAmount":1,"repeatable":true},{"id":"b","targetAmount":1},{"id":"c","targetAmount":1}]})");
    testsupport::TempFolder folder;
    TextsLocalization local;
    local.texts = {{"daily_quest_notification_msg", "Quest ready"}, {"daily_quest_notification_desc", "Claim it"}};
    // Uses the fixture's clock, as the manager and tracker do, so fire times can be compared
    // exactly. The scheduling callback does nothing: the test reads the stored rows and shows no
    // notification.
    auto store = std::make_shared<platform::sdk::SqliteNotificationPlatform>(
        (folder.path() / "notifications.db").string(), [&f] { return f.clock->Now().Value(); },
        [](float, std::function<void()>) {});
    auto notifications = std::make_shared<qorvane::notifications::AndroidNotificationsManager>();
    // The manager's collaborators are all assigned before Init. Storage and localization are plain
    // pointers, so the manager does not keep them alive.
    notifications->config = std::make_shared<qorvane::notifications::NotificationsConfig>();
    notifications->storage = f.storage.get();
    notifications->localization = &local;
    notifications->unixNow = [&f] { return f.clock->Now().Value(); };
    notifications->platform = store;
    notifications->Init();
    f.app.AddReady(notifications);

    f.StartLoggedIn();
    auto tracker = std::make_shared<ProgressTracker>();
    tracker->realtime = [&f] { return 100 + f.timer->unscaled; };
    tracker->SetUp(&f.app);
    tracker->Init();
    f.Frames(30);
    const int64_t now = f.clock->Now().Value();
    ProgressData& data = tracker->MutableLocalData();
    ASSERT_EQ(data.quests.size(), 3u);
    data.quests[0].unlockTimestamp = now + 7200;  // on cooldown, well above the minimum
    data.quests[1].unlockTimestamp = now + 300;   // on cooldown, not above 300 s
    data.quests[2].unlockTimestamp = now - 5;     // off cooldown
    f.boot.paused.Raise();

    const auto rows = store->List();
    // Only quest "a" is stored. Quest "b" is on cooldown for exactly 300 s, and the delay has to
    // be greater than the minimum; "c" has no cooldown left.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Quest ready");
    EXPECT_EQ(rows[0].text, "Claim it");
    EXPECT_EQ(rows[0].fireUnix, now + 7200);
    // f is declared first and so destroyed last. Unloading here ends the manager's work while
    // local and folder still exist.
    notifications->Unload();
    tracker.reset();
}

}  // namespace
