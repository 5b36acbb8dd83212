// The companion web-service client in a run of the game: the autoplay plays sixteen levels, each
// completion counts the "complete_level" achievement once (the tracker's local progress, level by
// level), the rate-us prompt is asked from the fifteenth level on, the quest of the same id is still
// counted by the shell's own handler, and a skin unlocked for the piece counts "unlock_skin".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "app/lib/AppRunner.h"
#include "game/shell/HyperCasualGamePhase.h"
#include "kernel/app/App.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/webservice/IOmbrixClient.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "services/rateus/RateUsManager.h"
#include "services/rateus/RateUsWindow.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using qorvane::core::HyperCasualGamePhase;

std::string Errors(platform::ScopedLogCapture& log) {
    std::string text;
    for (const std::string& m : log->Messages(platform::LogLevel::Error)) text += m + "\n";
    return text;
}

struct LevelStart {
    int achievement = -1;      // the achievement's progress when the level starts
    int questProgress = -1;    // the quest's progress then
    int64_t rateUsAsked = -1;  // the rate-us module's last attempt then (0: never asked)
    int skinAchievement = -1;  // the "unlock_skin" achievement's progress then
};

TEST(WebServiceRun, SixteenLevelsCountTheAchievementOnceEachAndAskRateUsFromLevelFifteen) {
    const testsupport::TempFolder dir("tessary-e2e-webservice");
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.autoplay = true;
    options.levels = 16;
    e2etest::GameRun run;
    platform::ScopedLogCapture log;
    std::map<int, LevelStart> starts;
    bool clientRunning = false, rateUsWindowShown = false;
    run.hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        for (int frame = 0; frame < 90000 && !runtime.application().quitRequested(); ++frame) {
            runtime.Step(1.0f / 60);
            vantor::core::App* app = vantor::core::App::Core();
            auto game = e2etest::Game();
            if (!app || !game) continue;
            clientRunning = clientRunning || app->GetModule<qorvane::ombrix::IOmbrixClient>() != nullptr;
            if (platform::World* world = platform::World::Current())
                if (auto* window = world->FindObjectOfType<qorvane::rateus::RateUsWindow>())
                    rateUsWindowShown = rateUsWindowShown || window->gameObject()->activeInHierarchy();
            if (game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying) continue;
            const int level = game->CurrentLevelNumber();
            if (starts.count(level)) continue;
            auto tracker = app->GetModule<qorvane::progresstracker::IProgressTracker>();
            auto rateUs = std::dynamic_pointer_cast<qorvane::rateus::RateUsManager>(
                app->GetModule<qorvane::rateus::IRateUsManager>());
            if (!tracker || !rateUs) continue;
            LevelStart& start = starts[level];
            start.achievement = std::get<0>(tracker->GetAchievementProgress("complete_level"));
            start.questProgress = tracker->GetQuestProgress("complete_level").first;
            start.rateUsAsked = rateUs->State().lastAttemptTimestamp;
            start.skinAchievement = std::get<0>(tracker->GetAchievementProgress("unlock_skin"));
        }
    };
    ASSERT_EQ(tessary::app::RunApp(options, run.hooks), 0) << Errors(log);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    EXPECT_EQ(run.controls.autoplay()->CompletedLevels(), 16);
    EXPECT_TRUE(clientRunning);

    // Level n starts after n - 1 completions: the achievement counted each of them once.
    for (int level = 1; level <= 17; ++level) {
        ASSERT_TRUE(starts.count(level)) << "level " << level << " never started";
        EXPECT_EQ(starts[level].achievement, level - 1) << "at the start of level " << level;
    }
    // The shell still counts the quest (target 3, repeatable with a cooldown): the first three
    // levels fill it.
    EXPECT_EQ(starts[2].questProgress, 1);
    EXPECT_EQ(starts[3].questProgress, 2);
    // The progressive bar fills at the tenth level and unlocks a skin for the piece: "unlock_skin".
    EXPECT_EQ(starts[10].skinAchievement, 0);
    EXPECT_GE(starts[11].skinAchievement, 1);
    // Rate-us: not asked through level 14, asked by the completion of level 15, and its window came up.
    EXPECT_EQ(starts[15].rateUsAsked, 0);
    EXPECT_GT(starts[16].rateUsAsked, 0);
    EXPECT_TRUE(rateUsWindowShown);
    // Shown once (the module waits hours before it asks again); the autoplay said "not now".
    EXPECT_EQ(run.controls.autoplay()->RateUsDeclined(), 1);
}

}  // namespace
