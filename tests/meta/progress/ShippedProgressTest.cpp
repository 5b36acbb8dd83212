// The tracker as the game ships it: the title data in the backend's config reaches the tracker over
// the embedded server, and each completed level counts the "complete_level" quest.
#include <gtest/gtest.h>

#include "game/shell/ProgressTrackerIncrementer.h"
#include "meta/progress/ProgressTracker.h"
#include "tests/meta/wallet/MetaBackendFixture.h"
#include "tests/ui/ContentFiles.h"

namespace {

using namespace metatest;
using namespace qorvane::progresstracker;

TEST(ShippedProgress, TitleDataReachesTheTrackerAndLevelsCount) {
    auto shipped = uitest::ReadContentJson("game/configs/backend_config.json");
    ASSERT_TRUE(shipped);
    MetaBackendFixture f([&](qorvane::playfab::BackendConfig& config) {
        RegisterLayers();
        EXPECT_TRUE(platform::json::FromPlainJson(*shipped, config));
        config.mode = "embedded";  // in memory: nothing of the player's data folder
    });
    auto trackerConfig = uitest::ReadContentJson("game/configs/progress_tracker_config.json");
    ASSERT_TRUE(trackerConfig);
    f.StartLoggedIn();
    f.StartWallet();
    f.Frames(10);
    auto tracker = std::make_shared<ProgressTracker>();
    tracker->configAsset = std::make_shared<ProgressTrackerConfig>();
    ASSERT_TRUE(platform::json::FromPlainJson(*trackerConfig, *tracker->configAsset));
    EXPECT_TRUE(tracker->configAsset->quests.empty());  // the definitions come from the title data
    tracker->realtime = [&f] { return 100 + f.timer->unscaled; };
    tracker->SetUp(&f.app);
    tracker->Init();
    f.app.AddReady(tracker);
    f.Frames(30);

    ASSERT_TRUE(tracker->GetQuestConfig("complete_level"));
    ASSERT_TRUE(tracker->GetAchievementConfig("complete_level"));
    EXPECT_TRUE(tracker->GetQuestConfig("open_all_chests"));
    EXPECT_TRUE(tracker->GetQuestConfig("multiply_funds"));

    qorvane::hypercasual::behaviours::ProgressTrackerIncrementer incrementer;
    incrementer.tracker = tracker;
    for (int level = 0; level < 2; ++level)
        EXPECT_EQ(incrementer.Handle()->CurrentState(), vantor::core::PromiseState::Resolved);
    EXPECT_EQ(tracker->GetQuestProgress("complete_level"), std::make_pair(2, 3));
    // The achievement is the web-service client's level listener's to count, not this handler's.
    EXPECT_EQ(tracker->GetAchievementProgress("complete_level"), std::make_tuple(0, 10, 0));
    // The server claims what the shipped config grants.
    incrementer.Handle();
    ASSERT_EQ(tracker->GetQuestStatus("complete_level"), ProgressItemStatus::Completed);
    bool claimed = false;
    tracker->ClaimQuestReward("complete_level")->Done([&] { claimed = true; });
    f.Frames(20);
    EXPECT_TRUE(claimed);
    EXPECT_EQ(f.wallet->Credits().Value(), 5);
    EXPECT_EQ(tracker->GetQuestStatus("complete_level"), ProgressItemStatus::OnCooldown);
    tracker.reset();
}

}  // namespace
