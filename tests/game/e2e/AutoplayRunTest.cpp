// The game as a person would see it: `tessary` plays three levels by itself, headless, and stops on
// the fourth; the save and the last frame show what was played.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "tests/assets/boot/StoredSave.h"
#include "tools/levels/LevelFile.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Catalog.h"

namespace {

namespace fs = std::filesystem;
using e2etest::SavedRecord;
using Json = nlohmann::ordered_json;

const fs::path kLevels = testsupport::ContentFolder() / "levels";

int RunTessary(const std::string& args, const fs::path& dir, std::string& err) {
    const std::string cmd = std::string("'") + TESSARY_BINARY + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    err = savefile::ReadText(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


TEST(GameAsAPersonSeesIt, AutoplayPlaysThreeLevelsHeadlessAndStopsOnTheFourth) {
    const testsupport::TempFolder dir("tessary-e2e-autoplay");
    const fs::path data = dir / "D";
    const fs::path shot = dir / "shot.png";
    std::string err;
    ASSERT_EQ(RunTessary("--headless --autoplay --levels 3 --data-dir '" + data.string() + "' --screenshot '" +
                      shot.string() + "'",
                  dir, err),
              0)
        << err;
    EXPECT_NE(err.find("Autoplay: 3 levels completed; closing"), std::string::npos) << err;
    // A fresh start logs no errors (the web-service client and its listeners run as well).
    {
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("[error] ", 0) == 0 || line.rfind("[exception] ", 0) == 0)
                ADD_FAILURE() << "unexpected error line: " << line;
    }

    // The save: three levels done, the coins of their rewards (one per flat tile; the first levels
    // have no gifts).
    const Json save = savefile::Read(data);
    const Json shell = SavedRecord(save, "Qorvane.HyperCasual.Model.HyperCasualState");
    ASSERT_TRUE(shell.is_object()) << save.dump(1);
    EXPECT_EQ(shell["completedLevelsCount"], 3);
    EXPECT_EQ(shell["lastPlayedLevelIndex"], 3);
    EXPECT_EQ(shell["activeScene"]["Path"], "Views/Scenes/Environment");
    int rewards = 0;
    for (int i = 1; i <= 3; ++i)
        rewards += tessary::tools::LevelFile::Load(kLevels / ("level_0" + std::to_string(i) + ".json")).TouchableCount();
    const Json coins = SavedRecord(save, "Qorvane.Core.SharedData.Inventory.InventoryItemState", "Funds/Coins");
    ASSERT_TRUE(coins.is_object()) << save.dump(1);
    EXPECT_EQ(coins["amount"]["stringValue"], std::to_string(rewards));

    // The last frame: the fourth level's grid, the piece (the first skin, ruby) on its start tile.
    const platform::gfx::Image image = platform::gfx::ImageCodec::LoadFile(shot.string());
    ASSERT_EQ(image.Width(), 540);
    ASSERT_EQ(image.Height(), 960);
    const tessary::tools::LevelGrid level4 = tessary::tools::LevelFile::Load(kLevels / "level_04.json");
    // Pixels of the piece (its colour, lit from above) and of the flat tiles.
    double pieceX = 0, pieceY = 0;
    int piece = 0, flat = 0;
    int minX = image.Width(), maxX = -1, minY = image.Height(), maxY = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const platform::Color32 c = image.GetPixel(x, y);
            if (c.r > 150 && c.g < 100 && c.b < 110 && c.r > 2 * c.g) {
                ++piece;
                pieceX += x;
                pieceY += y;
            }
            if (c.r > 170 && c.g > 170 && c.b > 170 && std::abs(int(c.r) - int(c.b)) < 30) {
                ++flat;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    ASSERT_GT(piece, 100) << "no piece in the picture";
    ASSERT_GT(flat, 2000) << "no grid in the picture";
    pieceX /= piece;
    pieceY /= piece;
    // Where the start tile lies in the grid's picture (screen x along +x, screen up along +z).
    const float fx = (level4.start.x - level4.MinPos().x) / (level4.MaxPos().x - level4.MinPos().x);
    const float fz = (level4.start.z - level4.MinPos().z) / (level4.MaxPos().z - level4.MinPos().z);
    const double tileW = double(maxX - minX) / level4.columns, tileH = double(maxY - minY) / level4.rows;
    const double expectX = minX + tileW * 0.5 + fx * (maxX - minX - tileW);
    const double expectY = maxY - tileH * 0.5 - fz * (maxY - minY - tileH);
    EXPECT_NEAR(pieceX, expectX, tileW * 0.5) << "piece at " << pieceX << "," << pieceY;
    EXPECT_NEAR(pieceY, expectY, tileH * 0.5) << "piece at " << pieceX << "," << pieceY;
}

TEST(GameAsAPersonSeesIt, AnAutoplayWithNothingToPlayEndsWithAnErrorInsteadOfRunningForEver) {
    const testsupport::TempFolder dir("tessary-e2e-nothing");
    std::string err;
    EXPECT_EQ(RunTessary("--headless --scene Scenes/Demo3D --autoplay --levels 1 --data-dir '" + (dir / "D").string() + "'",
                         dir, err),
              1);
    EXPECT_NE(err.find("Autoplay: no progress in 6000 frames (no game-shell module); giving up"), std::string::npos)
        << err;
}

}  // namespace
