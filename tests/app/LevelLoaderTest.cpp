// The level loader offers only levels the slide rules can play: a level file that fails the
// validator's structural checks is left out with an error naming the file and the rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/lib/LevelCheckCache.h"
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

// The files that passed are kept (by their bytes) in a cache in the data folder, so that a later start
// skips their checks: it offers the same levels, still leaves out what fails, and checks again a
// file whose bytes changed or every file when the cache is damaged.
TEST(LevelLoader, TheCheckCacheOffersWhatTheChecksWouldAndChecksChangedFilesAgain) {
    const testsupport::TempFolder levels("tessary-level-cache");
    const testsupport::TempFolder data("tessary-level-cache-data");
    const fs::path cache = data / "level_checks.txt";
    std::ofstream(levels / "a_ring.json") << Level("", {"...", ".#.", "S.."});
    std::ofstream(levels / "b_unreachable.json") << Level("", {"S.#."});
    std::ofstream(levels / "c_line.json") << Level("", {"S.."});

    struct Start {
        std::vector<std::string> added;
        size_t errors;
    };
    auto start = [&] {
        platform::ScopedLogCapture log;
        platform::AssetCatalog catalog;
        Start result{tessary::app::AddLevelTemplates(catalog, levels, {}, cache),
                     log->Messages(platform::LogLevel::Error).size()};
        for (const std::string& address : result.added) EXPECT_NE(catalog.Find(address), nullptr) << address;
        return result;
    };
    auto cachedKeys = [&] {
        std::ifstream in(cache);
        size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines < 2 ? 0 : lines - 2;  // less the header and "end"
    };
    const std::vector<std::string> sound = {"Levels/a_ring", "Levels/c_line"};

    for (int run = 0; run < 2; ++run) {  // the first start writes the cache, the second reads it
        SCOPED_TRACE(run);
        const Start s = start();
        EXPECT_EQ(s.added, sound);
        EXPECT_EQ(s.errors, 1u);  // the unreachable tile, at every start
        EXPECT_EQ(cachedKeys(), 2u);
    }

    // Known bytes are not checked again: a cache that names the failing file's bytes lets it through.
    {
        std::ifstream in(levels / "b_unreachable.json", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        {
            std::ifstream old(cache);
            text.assign((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        }
        const std::string end = "end\n";
        ASSERT_EQ(text.substr(text.size() - end.size()), end);
        text.insert(text.size() - end.size(), tessary::app::LevelCheckCache::KeyOf(bytes) + "\n");
        std::ofstream(cache, std::ios::trunc) << text;
        EXPECT_EQ(start().added, (std::vector<std::string>{"Levels/a_ring", "Levels/b_unreachable", "Levels/c_line"}));
        std::ofstream(cache, std::ios::trunc) << "";  // damaged: everything is checked again
        EXPECT_EQ(start().added, sound);
    }

    // A sound level whose file now breaks a rule is checked again and left out.
    std::ofstream(levels / "c_line.json", std::ios::trunc) << Level(R"("spacing": 0.3)", {"S.."});
    Start changed = start();
    EXPECT_EQ(changed.added, std::vector<std::string>{"Levels/a_ring"});
    EXPECT_EQ(changed.errors, 2u);
    EXPECT_EQ(cachedKeys(), 1u);  // only what this start found passing: the cache does not grow with edits

    // A damaged cache (a cut write, another checks version, stray text) counts as empty and is made again.
    for (const std::string& damaged :
         {std::string("tessary level checks 1\n0123"), std::string("tessary level checks 999\nend\n"),
          std::string("not a cache at all"), std::string()}) {
        SCOPED_TRACE(damaged);
        std::ofstream(cache, std::ios::trunc) << damaged;
        const Start s = start();
        EXPECT_EQ(s.added, std::vector<std::string>{"Levels/a_ring"});
        EXPECT_EQ(s.errors, 2u);
        EXPECT_EQ(cachedKeys(), 1u);
    }
}

}  // namespace
