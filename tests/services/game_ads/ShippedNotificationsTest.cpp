// The shipped game's notifications: a run that closes (focus lost, pause) leaves the come-back
// notification in the data folder's notifications.db, which --list-notifications prints; the next
// start clears it and its close schedules a new one under a new id.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"

namespace {

namespace fs = std::filesystem;
using platform::sdk::SqliteNotificationPlatform;

std::vector<platform::sdk::StoredNotification> Rows(const fs::path& db, const std::string& state) {
    SqliteNotificationPlatform reader(
        db.string(), [] { return int64_t(0); }, nullptr);
    return reader.List(state);
}

TEST(ShippedNotifications, AClosedRunLeavesTheComeBackNotificationScheduled) {
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 90;
    options.dataDir = (fs::temp_directory_path() / ("tessary-notifications-" + std::to_string(::getpid()))).string();
    fs::remove_all(options.dataDir);
    const fs::path db = fs::path(options.dataDir) / "notifications.db";
    auto run = [&] {
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap({})), 0);
    };
    const int64_t before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    run();
    auto scheduled = Rows(db, "scheduled");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_GE(scheduled[0].fireUnix, before + 28800);
    EXPECT_LE(scheduled[0].fireUnix, before + 28800 + 120);
    EXPECT_EQ(scheduled[0].title, "Your puzzles miss you");
    EXPECT_EQ(scheduled[0].channel, "default");
    EXPECT_EQ(scheduled[0].intentData.rfind("type:Notifications-ComeBack time:", 0), 0u);

    std::ostringstream listed;
    EXPECT_EQ(tessary::app::ListNotifications(options, listed), 0);
    EXPECT_EQ(listed.str().rfind("id " + std::to_string(scheduled[0].id) + " at ", 0), 0u) << listed.str();
    EXPECT_NE(listed.str().find("on default: Your puzzles miss you"), std::string::npos) << listed.str();

    // Opened from it: the start clears every notification, the close schedules a new one.
    options.openedFromNotification = scheduled[0].id;
    run();
    SqliteNotificationPlatform::SetLaunchNotification(std::nullopt);
    auto again = Rows(db, "scheduled");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_GT(again[0].id, scheduled[0].id);
    bool firstCancelled = false;
    for (const auto& row : Rows(db, "cancelled")) firstCancelled = firstCancelled || row.id == scheduled[0].id;
    EXPECT_TRUE(firstCancelled);
    fs::remove_all(options.dataDir);
}

}  // namespace
