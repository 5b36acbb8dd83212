// The level loader offers only levels the slide rules can play: a level file that fails the
// validator's structural checks is left out with an error naming the file and the rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lib/LevelTemplates.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Level(const std::string& fields, const std::vector<std::string>& rows) {
    std::string text = "{" + fields + (fields.empty() ? "" : ", ") + "\"rows\": [";
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? ", \"" : "\"") + rows[i] + "\"";
    return text + "]}";
}

TEST(LevelLoader, ALevelThatFailsTheStructuralChecksIsLeftOutAndTheListGoesOn) {
    std::vector<std::string> wide(64, std::string(64, '.'));
    wide[63][0] = 'S';
    struct Case {
        const char* file;
        std::string text;
        std::string rule;  // empty: the level is sound and offered
    };
    const std::vector<Case> cases = {
        {"a_ring.json", Level("", {"...", ".#.", "S.."}), ""},
        {"b_unreachable.json", Level("", {"S.#."}), "The tile at (1.5, 0) can never be coloured"},
        {"c_far_origin.json", Level(R"("origin": [1e30, 0, 0])", {"S."}), "is off the 0.25 grid"},
        {"d_wide.json", Level("", wide), "The level has 4096 flat tiles, the solver handles at most 256"},
        {"e_spacing_zero.json", Level(R"("spacing": 0)", {"S."}), "The grid spacing is 0; levels use a spacing of 0.5"},
        {"f_spacing_negative.json", Level(R"("spacing": -0.5)", {"S."}),
         "The grid spacing is -0.5; levels use a spacing of 0.5"},
        {"g_spacing_odd.json", Level(R"("spacing": 0.3)", {"S."}),
         "The grid spacing is 0.3; levels use a spacing of 0.5"},
        {"h_line.json", Level("", {"S.."}), ""},
    };
    const testsupport::TempFolder folder("tessary-level-loader");
    for (const Case& c : cases) std::ofstream(folder / c.file) << c.text;

    platform::ScopedLogCapture log;
    platform::AssetCatalog catalog;
    const std::vector<std::string> added = tessary::app::AddLevelTemplates(catalog, folder);
    EXPECT_EQ(added, (std::vector<std::string>{"Levels/a_ring", "Levels/h_line"}));

    const std::vector<std::string> errors = log->Messages(platform::LogLevel::Error);
    EXPECT_EQ(errors.size(), 6u);
    for (const Case& c : cases) {
        const std::string address = "Levels/" + fs::path(c.file).stem().string();
        EXPECT_EQ(catalog.Find(address) != nullptr, c.rule.empty()) << c.file;
        if (c.rule.empty()) continue;
        bool found = false;
        for (const std::string& e : errors)
            if (e.find((folder / c.file).string() + " is left out: ") != std::string::npos &&
                e.find(c.rule) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.file << " should be refused for: " << c.rule;
    }
}

}  // namespace
