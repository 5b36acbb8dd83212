// The chest room in a run of the game: with three keys in hand after the first level, the autoplay
// opens the first three chests of the first preset (coins only) through the pointer, leaves the room by its close button
// and plays on; the visit is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lib/AppRunner.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/core/IFundsSource.h"
#include "game/shell/HyperCasualGamePhase.h"
#include "kernel/app/App.h"
#include "platform/runtime/Runtime.h"
#include "tests/assets/boot/StoredSave.h"
#include "tests/game/e2e/E2eSupport.h"

namespace {

namespace fs = std::filesystem;
using qorvane::core::HyperCasualGamePhase;

TEST(ChestRoomRun, TheAutoplayOpensTheChestsItHasKeysForAndPlaysOn) {
    const fs::path data = fs::temp_directory_path() / ("tessary-e2e-chests-" + std::to_string(::getpid()));
    fs::remove_all(data);
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.autoplay = true;
    options.levels = 2;
    e2etest::GameRun run;
    std::shared_ptr<qorvane::core::FundsSourceLink> keys;
    std::string keysAtEnd = "(not read)";
    run.hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        for (int frame = 0; frame < 30000 && !runtime.application().quitRequested(); ++frame) {
            runtime.Step(1.0f / 60);
            auto game = e2etest::Game();
            if (!keys && game && game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying) {
                keys = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Keys");
                keys->Value()->Add(vantor::core::BigNumber(3));
            }
            if (keys) keysAtEnd = keys->Value()->Amount().Value().ToDecimalString();
        }
    };
    EXPECT_EQ(tessary::app::RunApp(options, run.hooks), 0);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    EXPECT_EQ(run.controls.autoplay()->CompletedLevels(), 2);
    EXPECT_EQ(run.controls.autoplay()->ChestsOpened(), 3);
    EXPECT_EQ(keysAtEnd, "0");

    const auto save = savefile::Read(data);
    const auto chests = e2etest::SavedRecord(save, "Qorvane.HyperCasual.Behaviours.ChestSystem+ChestSystemState");
    ASSERT_TRUE(chests.is_object()) << save.dump(1);
    EXPECT_EQ(chests["currentPreset"], 1);
    fs::remove_all(data);
}

}  // namespace
