// Every text key the game's window templates and its scene name, and the keys the HUD and the
// collected-funds label read from code ("level_number", "multiply_reward"), has an English and a
// German text in the shipped sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/hud/HudTestSupport.h"

namespace {

// Walks the tree depth first and adds the key of each localized text node; the set drops repeats.
// It also descends into matching nodes, so nested texts are found. Plain values end the recursion.
// A matching node must hold a string under "fields", "key".
void CollectKeys(const platform::json::Dom& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.contains("type") && node["type"] == "Vantor.Utils.UI.LocalizedText")
            keys.insert(node["fields"]["key"].get<std::string>());
        for (const auto& [name, child] : node.items()) CollectKeys(child, keys);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectKeys(child, keys);
    }
}

TEST(WindowTexts, EveryKeyOfTheTemplatesHasItsEnglishAndGermanText) {
    std::ifstream sheet(testsupport::ContentFolder() / "localization" / "Main.tsv");
    ASSERT_TRUE(sheet);
    std::string line;
    std::getline(sheet, line);
    EXPECT_EQ(line, "KEY\tEnglish\tGerman");
    std::map<std::string, std::vector<std::string>> rows;
    while (std::getline(sheet, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        // An empty cell in the middle is kept, but getline yields nothing after a final tab: "key,
        // tab, text, tab" gives two cells. A missing German text therefore fails the size check
        // below, and a missing English one the empty check.
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        // Blank lines are skipped, and a repeated key keeps its last row.
        if (!cells.empty()) rows[cells[0]] = cells;
    }
    std::set<std::string> keys = {"level_number", "multiply_reward"};
    auto catalog = hudtest::ReadContentJson("game/windows/catalog.json");
    ASSERT_TRUE(catalog);
    std::vector<std::string> files = {"game/scenes/game.json"};
    for (const auto& entry : (*catalog)["assets"]) files.push_back(entry["file"].get<std::string>());
    for (const std::string& file : files) {
        auto document = hudtest::ReadContentJson(file);
        ASSERT_TRUE(document) << file;
        CollectKeys(*document, keys);
    }
    // Guards against a walk that finds nothing and lets the loop below pass: at least ten keys
    // besides the two from code must come from the files.
    EXPECT_GE(keys.size(), 12u);
    EXPECT_TRUE(keys.count("#swipe_directions") && keys.count("#sound_on") && keys.count("#sound_off"));
    for (const std::string& key : keys) {
        auto row = rows.find(key);
        ASSERT_NE(row, rows.end()) << key;
        ASSERT_EQ(row->second.size(), 3u) << key;
        EXPECT_FALSE(row->second[1].empty()) << key;
        EXPECT_FALSE(row->second[2].empty()) << key;
    }
    EXPECT_EQ(rows["level_number"][1], "Level {0}");
    EXPECT_EQ(rows["multiply_reward"][1], "Get x{0}");
}

}  // namespace
