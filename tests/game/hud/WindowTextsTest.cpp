// Every text key the game's window templates name, and the HUD's "level_number", has an English
// and a German text in the shipped sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/hud/HudTestSupport.h"

namespace {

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
    std::ifstream sheet(std::string(TESSARY_SOURCE_DIR) + "/content/localization/Main.tsv");
    ASSERT_TRUE(sheet);
    std::string line;
    std::getline(sheet, line);
    EXPECT_EQ(line, "KEY\tEnglish\tGerman");
    std::map<std::string, std::vector<std::string>> rows;
    while (std::getline(sheet, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        if (!cells.empty()) rows[cells[0]] = cells;
    }
    std::set<std::string> keys = {"level_number"};
    auto catalog = hudtest::ReadContentJson("game/windows/catalog.json");
    ASSERT_TRUE(catalog);
    for (const auto& entry : (*catalog)["assets"]) {
        auto document = hudtest::ReadContentJson(entry["file"].get<std::string>());
        ASSERT_TRUE(document) << entry["file"];
        CollectKeys(*document, keys);
    }
    EXPECT_GE(keys.size(), 8u);
    for (const std::string& key : keys) {
        auto row = rows.find(key);
        ASSERT_NE(row, rows.end()) << key;
        ASSERT_EQ(row->second.size(), 3u) << key;
        EXPECT_FALSE(row->second[1].empty()) << key;
        EXPECT_FALSE(row->second[2].empty()) << key;
    }
    EXPECT_EQ(rows["level_number"][1], "Level {0}");
}

}  // namespace
