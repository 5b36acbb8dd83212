// Every shipped level is completable through the game itself: the autoplay feeds each level's
// shortest swipe list as pointer drags and presses Next, level after level, in one run of the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"
#include "game/puzzle/Level.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tools/levels/LevelFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qorvane::core::HyperCasualGamePhase;

TEST(EveryShippedLevel, IsPlayedToItsEndByItsSwipesThroughThePointerWithItsRewardOfOneCoinPerFlatTile) {
    const std::vector<fs::path> files =
        tessary::tools::LevelFile::ListFolder(fs::path(TESSARY_SOURCE_DIR) / "content" / "levels");
    ASSERT_FALSE(files.empty()) << "no levels in content/levels";
    std::vector<int> flatTiles;
    size_t shortest = 0;
    for (const fs::path& file : files) {
        tessary::tools::LevelGrid grid = tessary::tools::LevelFile::Load(file);
        flatTiles.push_back(grid.TouchableCount());
        shortest += size_t(grid.shortestSolution.value_or(0));
    }

    const testsupport::TempFolder data("tessary-e2e-every");
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (data / "data").string();  // made by the app
    options.autoplay = true;
    options.levels = int(files.size());
    e2etest::GameRun run;
    tessary::app::AppHooks& hooks = run.hooks;

    // The reward of every level begun, by level number.
    std::map<int, std::string> rewards;
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        bool listening = false;
        for (int frame = 0; frame < 60000 && !runtime.application().quitRequested(); ++frame) {
            runtime.Step(1.0f / 60);
            vantor::core::App* app = vantor::core::App::Core();
            auto game = app ? app->GetModule<qorvane::core::IHyperCasualGame>() : nullptr;
            if (!game || listening) continue;
            listening = true;
            game->CurrentPhase().AddOnValueChanged([game, &rewards](HyperCasualGamePhase phase) {
                if (phase != HyperCasualGamePhase::IsPlaying || !game->CurrentLevel()) return;
                auto* level = game->CurrentLevel()->Root()->GetComponent<tessary::core::Level>();
                if (level) rewards[game->CurrentLevelNumber()] = level->RewardCoinsAmount().ToString();
            });
        }
    };
    EXPECT_EQ(tessary::app::RunApp(options, hooks), 0);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    EXPECT_EQ(run.controls.autoplay()->CompletedLevels(), int(files.size()));
    // One plan per level, played through: exactly the solver's swipes, none more.
    EXPECT_EQ(size_t(run.controls.autoplay()->SwipesSent()), shortest);
    EXPECT_EQ(run.controls.autoplay()->NextPresses(), int(files.size()));
    // The listener comes with the module, so level 1 may have begun before it; every later level
    // is seen (and the one after the last, drawn at random, is not checked).
    for (size_t i = 1; i < files.size(); ++i) {
        ASSERT_TRUE(rewards.count(int(i) + 1)) << files[i].filename();
        EXPECT_EQ(rewards[int(i) + 1], std::to_string(flatTiles[i])) << files[i].filename();
    }
    if (rewards.count(1)) {
        EXPECT_EQ(rewards[1], std::to_string(flatTiles[0]));
    }
}

TEST(EveryShippedLevel, ACompletedLevelWhoseNextButtonNeverComesUpEndsTheRunWithAnError) {
    const testsupport::TempFolder data("tessary-e2e-no-next");
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (data / "data").string();  // made by the app
    options.autoplay = true;
    options.levels = 2;
    e2etest::GameRun run;
    tessary::app::AppHooks& hooks = run.hooks;
    platform::ScopedLogCapture log;
    int frames = 0;
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        for (; frames < 20000 && !runtime.application().quitRequested(); ++frames) {
            runtime.Step(1.0f / 60);
            // The level-completed window comes up without a working Next button.
            if (auto* world = platform::World::Current())
                for (platform::ui::Button* button : world->FindObjectsOfType<platform::ui::Button>())
                    if (button->gameObject()->name().starts_with("Next")) button->SetInteractable(false);
        }
    };
    EXPECT_EQ(tessary::app::RunApp(options, hooks), 1);
    EXPECT_LT(frames, 20000);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    EXPECT_EQ(run.controls.autoplay()->CompletedLevels(), 1);
    EXPECT_EQ(run.controls.autoplay()->NextPresses(), 0);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "Autoplay: no Next button came up in 180 frames of the completed level 1; giving up"));
}

}  // namespace
