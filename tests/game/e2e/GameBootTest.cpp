// The shipped game starts in-process as `tessary` does and its first level becomes playable.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"
#include "game/puzzle/Player.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Game;
using qorvane::core::HyperCasualGamePhase;


// Runs the app headless on a fresh data folder, with a frame loop of its own that steps the
// runtime at a fixed 1/60 s until the piece stands ready in the first level. RunApp calls that
// loop, so `playable` and `frames` are read only after it returns. The log capture exists before
// the start, so an Error or Exception message logged during start-up also fails the test.
TEST(GameBoot, TheShippedGameStartsAndItsFirstLevelBecomesPlayable) {
    const testsupport::TempFolder data("tessary-e2e-boot");
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (data / "data").string();  // made by the app
    e2etest::GameRun run;
    tessary::app::AppHooks& hooks = run.hooks;
    platform::ScopedLogCapture log;
    int frames = 0;
    bool playable = false;
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        // The bound is 600 / 60 = ten simulated seconds. A `continue` still counts its frame, so
        // `frames` is the number of steps made.
        for (; frames < 600 && !playable; ++frames) {
            runtime.Step(1.0f / 60);
            auto game = Game();
            if (!game || game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying || !game->CurrentLevel())
                continue;
            auto* piece = game->CurrentLevel()->Root()->GetComponentInChildren<tessary::core::Player>();
            // Ready means that CanMove() is false: the piece is at rest in its skin.
            playable = piece && piece->skinView() && !piece->CanMove();
        }
    };
    EXPECT_EQ(tessary::app::RunApp(options, hooks), 0);
    EXPECT_TRUE(playable) << "after " << frames << " frames";
    for (const std::string& m : log.Sink().Messages(platform::LogLevel::Error)) ADD_FAILURE() << m;
    for (const std::string& m : log.Sink().Messages(platform::LogLevel::Exception)) ADD_FAILURE() << m;
}

}  // namespace
