// Skins revealed in a run of the game: with three keys in hand in each of the first two levels, the
// second chest room grants the skin of its best (third) chest and opens the reveal window over the
// room; at the
// tenth level the progressive bar is full and reveals the next queued skin. The autoplay closes the
// reveal over the room, takes the revealed skin before Next, closes its reveal and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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

TEST(SkinRevealRun, TheAutoplayClosesAChestSkinsRevealTakesTheProgressiveSkinAndPlaysOn) {
    const fs::path data = fs::temp_directory_path() / ("tessary-e2e-skins-" + std::to_string(::getpid()));
    fs::remove_all(data);
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.autoplay = true;
    options.levels = 11;
    e2etest::GameRun run;
    std::set<int> keyed;
    run.hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        for (int frame = 0; frame < 60000 && !runtime.application().quitRequested(); ++frame) {
            runtime.Step(1.0f / 60);
            auto game = e2etest::Game();
            if (!game || game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying) continue;
            const int level = game->CurrentLevelNumber();
            if (level <= 2 && keyed.insert(level).second)
                vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Keys")
                    ->Value()
                    ->Add(vantor::core::BigNumber(3));
        }
    };
    EXPECT_EQ(tessary::app::RunApp(options, run.hooks), 0);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    const tessary::app::Autoplay& autoplay = *run.controls.autoplay();
    EXPECT_EQ(autoplay.CompletedLevels(), 11);
    // Three chests in each of the first two rooms (more when the key of the second room's second
    // chest, or keys from gifts, land in time).
    EXPECT_GE(autoplay.ChestsOpened(), 6);
    EXPECT_GE(autoplay.SkinsRevealed(), 2);

    const auto save = savefile::Read(data);
    const auto unlocker = e2etest::SavedRecord(save, "Qorvane.SkinManager.ProgressiveSkinUnlocker+State");
    ASSERT_TRUE(unlocker.is_object()) << save.dump(1);
    EXPECT_EQ(unlocker["skinsUnlocked"], 1);
    EXPECT_NEAR(unlocker["progress"].get<double>(), 0.1, 1e-6);
    const auto skins = e2etest::SavedRecord(save, "Qorvane.SkinManager.SkinManager+SkinManagerState");
    ASSERT_TRUE(skins.is_object()) << save.dump(1);
    std::set<std::string> purchased;
    std::string equipped;
    for (const auto& entry : skins["skins"]) {
        const std::string path = entry["skin"]["Path"].get<std::string>();
        if (entry.value("purchased", false)) purchased.insert(path);
        if (entry.value("equipped", false)) equipped = path;
    }
    for (const char* skin : {"Skins/Piece/Ruby", "Skins/Piece/Jade", "Skins/Piece/Sapphire"})
        EXPECT_TRUE(purchased.count(skin)) << skin;
    EXPECT_EQ(equipped, "Skins/Piece/Sapphire");
    fs::remove_all(data);
}

}  // namespace
