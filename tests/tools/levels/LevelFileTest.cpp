/*
 * Checks that level files, JSON with the grid drawn as rows of text, turn into the right LevelGrid
 * and back, and that GridGenerator builds matching grids and fences. Texts go through
 * LevelFile::Parse, some of them through Write and Parse again, and the tiles, start and settings
 * are compared. In a drawing '.' is a flat tile, '#' a raised one, 'S' the start and a space a
 * gap. The last row drawn lies at the origin, and z grows towards the first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "tools/levels/GridGenerator.h"
#include "tools/levels/LevelFile.h"
#include "tests/support/TempFolder.h"

using namespace tessary::tools;
using platform::Vector3;

TEST(LevelFile, ReadsTheGridWithExactPositionsAndDerivedBorders) {
    // Read from the bottom: "...." is row 0 at z -1, "S.#." is row 1 at -0.5 and the notched row 2
    // lies at 0. The columns lie at x 0.25, 0.75, 1.25 and 1.75.
    const LevelGrid grid = LevelFile::Parse(R"({
        "name": "Notched",
        "spacing": 0.5,
        "origin": [0.25, 0, -1],
        "generateRandomItems": true,
        "fitCameraHorizontally": false,
        "shortestSolution": 3,
        "rows": ["..  ", "S.#.", "...."]
    })", "notched.json");
    EXPECT_EQ(grid.name, "Notched");
    EXPECT_TRUE(grid.generateRandomItems);
    EXPECT_FALSE(grid.fitCameraHorizontally);
    EXPECT_EQ(grid.shortestSolution, 3);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 3);
    // Of 12 cells 2 are gaps, which get no tile; the raised tile is not touchable, so 9 remain.
    ASSERT_EQ(grid.tiles.size(), 10u);
    EXPECT_EQ(grid.TouchableCount(), 9);
    // Tiles in template order: the origin's row first, each row by x.
    EXPECT_EQ(grid.tiles[0].position, Vector3(0.25f, 0, -1));
    EXPECT_EQ(grid.tiles[3].position, Vector3(1.75f, 0, -1));
    EXPECT_EQ(grid.tiles[4].position, Vector3(0.25f, 0, -0.5f));
    EXPECT_EQ(grid.start, Vector3(0.25f, 0, -0.5f));
    const GridTile* raised = grid.TileAt(1.25f, -0.5f);
    ASSERT_NE(raised, nullptr);
    EXPECT_TRUE(raised->isUntouchable);
    EXPECT_EQ(raised->position.y, LevelGrid::RAISED_HEIGHT);
    EXPECT_EQ(grid.TileAt(1.25f, 0), nullptr);  // a gap
    // Borders: the outline, including the tiles beside the notch; the inner tile (c1, r1) is not one.
    std::string borders;
    // In tile order: row 0, row 1, then the two tiles of row 2. The gap at (c2, r2) meets the tile
    // (c1, r1) only at a corner, so a diagonal gap does not make a border.
    for (const GridTile& tile : grid.tiles) borders += tile.isEdgeBlock ? 'E' : '-';
    EXPECT_EQ(borders, "EEEE" "E-EE" "EE");
    EXPECT_EQ(grid.MinPos(), Vector3(0.25f, 0, -1));
    // The corner of the box round the tiles and not a tile itself: x comes from the lower rows, z
    // from row 2, and the cell there is a gap.
    EXPECT_EQ(grid.MaxPos(), Vector3(1.75f, 0, 0));
}

TEST(LevelFile, DefaultsAndRoundTrip) {
    const LevelGrid grid = LevelFile::Parse(R"({"rows": ["S.#", ". ."]})", "plain.json");
    EXPECT_EQ(grid.name, "plain.json");
    EXPECT_EQ(grid.spacing, 0.5f);
    EXPECT_EQ(grid.origin, Vector3(0, 0, 0));
    EXPECT_FALSE(grid.generateRandomItems);
    EXPECT_TRUE(grid.fitCameraHorizontally);
    EXPECT_FALSE(grid.shortestSolution.has_value());

    // The name again.json must not show up: the text written holds the name that the first read
    // took from plain.json.
    const LevelGrid again = LevelFile::Parse(LevelFile::Write(grid), "again.json");
    EXPECT_EQ(LevelFile::Rows(again), (std::vector<std::string>{"S.#", ". ."}));
    EXPECT_EQ(again.name, grid.name);
    EXPECT_EQ(again.start, grid.start);
    ASSERT_EQ(again.tiles.size(), grid.tiles.size());
    for (size_t i = 0; i < grid.tiles.size(); ++i) EXPECT_EQ(again.tiles[i].position, grid.tiles[i].position);
}

TEST(LevelFile, GridsWhoseTilesSharePositionsAreWrittenWithOneStart) {
    // A spacing of 0 puts every tile of a row on one position; so does an origin so far out that
    // adding the spacing changes nothing. The start stays one cell, and the grid reads back the same.
    const char* texts[] = {
        R"({"spacing": 0, "rows": ["S.."]})",
        R"({"origin": [1e30, 0, 0], "rows": [".#.", "S.."]})",
        R"({"spacing": 0, "rows": ["..S", "..."]})",
    };
    // In a float 1e30 + 0.5 is 1e30 again, as neighbouring floats there lie about 7.6e22 apart;
    // that grid's columns coincide while its rows stay apart.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const LevelGrid grid = LevelFile::Parse(text, "shared.json");
        const std::string written = LevelFile::Write(grid);
        const LevelGrid again = LevelFile::Parse(written, "shared.json");
        std::vector<std::string> rows = LevelFile::Rows(again);
        size_t starts = 0;
        // A writer that marked every tile lying on the start's position would draw "SSS" for the
        // first text, which Parse refuses.
        for (const std::string& row : rows) starts += static_cast<size_t>(std::count(row.begin(), row.end(), 'S'));
        EXPECT_EQ(starts, 1u) << written;
        EXPECT_EQ(again.start, grid.start);
        EXPECT_EQ(again.spacing, grid.spacing);
        EXPECT_EQ(again.origin, grid.origin);
        ASSERT_EQ(again.tiles.size(), grid.tiles.size());
        for (size_t i = 0; i < grid.tiles.size(); ++i) {
            EXPECT_EQ(again.tiles[i].position, grid.tiles[i].position) << i;
            EXPECT_EQ(again.tiles[i].isUntouchable, grid.tiles[i].isUntouchable) << i;
        }
        EXPECT_EQ(LevelFile::Write(again), written);
    }
}

TEST(LevelFile, AGridNoLevelFileCanHoldIsRefusedByTheWriter) {
    // Tiles 0 to 2 lie at x 0, 0.5 and 1; tile 2 is the raised one that a case below moves the
    // start to.
    const LevelGrid sound = LevelFile::Parse(R"({"name": "g", "rows": ["S.#"]})", "g.json");
    struct Case {
        const char* what;
        void (*spoil)(LevelGrid&);
        const char* message;
    };
    const Case cases[] = {
        {"infinite spacing", [](LevelGrid& g) { g.spacing = std::numeric_limits<float>::infinity(); },
         "g: the spacing Infinity cannot be written to a level file"},
        {"origin not a number", [](LevelGrid& g) { g.origin.z = std::numeric_limits<float>::quiet_NaN(); },
         "g: the origin NaN cannot be written to a level file"},
        {"start off the tiles",
         [](LevelGrid& g) {
             g.start = {5, 0, 5};
         },
         "g: the start is not on a flat tile, so the level file would have no start 'S'"},
        {"start on the raised tile", [](LevelGrid& g) { g.start = g.tiles[2].position; },
         "g: the start is not on a flat tile, so the level file would have no start 'S'"},
        {"no cells", [](LevelGrid& g) { g.rows = 0; }, "g: a level file holds 1 to 64 cells along each side"},
        {"negative shortest solution", [](LevelGrid& g) { g.shortestSolution = -1; },
         "g: the shortest solution is a negative number of swipes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's fault does not carry over to the next.
        LevelGrid grid = sound;
        c.spoil(grid);
        try {
            LevelFile::Write(grid);
            ADD_FAILURE() << "written";
        } catch (const platform::FormatException& error) {
            // Position 0 makes this a prefix test: a message may go on after the listed text.
            EXPECT_EQ(error.Message().rfind(c.message, 0), 0u) << error.Message();
        }
    }
}

TEST(LevelFile, BadDocumentsFailWithTheReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Rows and columns in the messages count from 1. The number 1e39 is valid JSON and fits a
    // double, but lies above the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {R"({"rows": )", "bad.json: not valid JSON"},
        {R"([1, 2])", "bad.json: a level file holds one JSON object"},
        {R"({"name": "x"})", "bad.json: \"rows\" must be a list of texts"},
        {R"({"rows": ["S.", 3]})", "bad.json: \"rows\" must be a list of texts"},
        {R"({"rows": []})", "bad.json: the grid has no rows"},
        {R"({"rows": ["S..", ".."]})", "bad.json: row 2 has 2 cells, the first row has 3"},
        {R"({"rows": ["S.x"]})", "bad.json: unknown cell 'x' in row 1, column 3"},
        {R"({"rows": ["..."]})", "bad.json: the grid needs exactly one start 'S', found 0"},
        {R"({"rows": ["S.S"]})", "bad.json: the grid needs exactly one start 'S', found 2"},
        {R"({"rows": ["S."], "spacing": "half"})", "bad.json: \"spacing\" must be a number"},
        {R"({"rows": ["S.."], "spacing": 1e39})", "bad.json: \"spacing\" lies beyond the range of a float"},
        {R"({"rows": ["S.."], "origin": [0, -1e39, 0]})", "bad.json: \"origin\" lies beyond the range of a float"},
        {R"({"rows": ["S."], "origin": [0, 0]})", "bad.json: \"origin\" must be a list of three numbers"},
        {R"({"rows": ["S."], "generateRandomItems": 1})", "bad.json: \"generateRandomItems\" must be true or false"},
        {R"({"rows": ["S."], "shortestSolution": -2})",
         "bad.json: \"shortestSolution\" must be a whole number of swipes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LevelFile::Parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Kind(), platform::ErrorKind::Format);
            EXPECT_EQ(error.Message().rfind(c.message, 0), 0u) << error.Message();
        }
    }
    // About 100,000 levels in one member, then a sibling member.
    std::string deep = R"({"name": )";
    // Far past the limit of 256: the reader has to stop there with an ordinary error rather than
    // follow the nesting down the stack.
    deep.append(100000, '[');
    deep.append(100000, ']');
    deep += R"(, "rows": ["S."]})";
    try {
        LevelFile::Parse(deep, "deep.json");
        ADD_FAILURE() << "accepted";
    } catch (const platform::FormatException& error) {
        EXPECT_EQ(error.Message(), "deep.json: not valid JSON (the JSON nests deeper than 256 levels)");
    }
    // With the 'S' in front the row has MAX_CELLS + 2 cells.
    const std::string wide(LevelFile::MAX_CELLS + 1, '.');
    EXPECT_THROW(LevelFile::FromRows({"S" + wide}), platform::FormatException);
}

TEST(LevelFile, LoadAndListFolder) {
    const testsupport::TempFolder folder("tessary_level_file_test");
    // Written out of order, so that a sorted list is not just the order of creation. Each stream
    // is a temporary that closes at the end of its statement, so the files are complete before
    // they are read.
    std::ofstream(folder / "level_02.json") << R"({"rows": ["S.."]})";
    std::ofstream(folder / "level_01.json") << R"({"rows": ["S."]})";
    std::ofstream(folder / "notes.txt") << "not a level";
    // A level linked to a file outside the folder is left out, with its name in the log; a link
    // that stays inside is a level like any other.
    const std::filesystem::path outside = folder.string() + "_outside.json";
    std::ofstream(outside) << R"({"rows": ["S...."]})";
    std::filesystem::create_symlink(outside, folder / "level_03.json");
    std::filesystem::create_symlink(folder / "level_01.json", folder / "level_04.json");
    platform::ScopedLogCapture log;
    const auto files = LevelFile::ListFolder(folder);
    // Done before the first ASSERT, which would leave the test at once on failure.
    std::filesystem::remove(outside);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].filename(), "level_04.json");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, (folder / "level_03.json").string()));
    EXPECT_EQ(files[0].filename(), "level_01.json");
    EXPECT_EQ(LevelFile::Load(files[1]).columns, 3);
    EXPECT_THROW(LevelFile::Load(folder / "missing.json"), platform::IoException);
    EXPECT_THROW(LevelFile::ListFolder(folder / "missing"), platform::IoException);
}

TEST(GridGenerator, FourByThreeWithSpacingOne) {
    const LevelGrid grid = GridGenerator::GenerateLevelGrid(4, 3, 1.0f);
    ASSERT_EQ(grid.tiles.size(), 12u);
    int borders = 0;
    for (const GridTile& tile : grid.tiles) borders += tile.isEdgeBlock ? 1 : 0;
    // The inner tiles number (4 - 2) * (3 - 2) = 2, and 12 - 2 = 10.
    EXPECT_EQ(borders, 10);
    EXPECT_EQ(grid.tiles.back().position, Vector3(3, 0, 2));
    EXPECT_EQ(grid.MaxPos(), Vector3(3, 0, 2));
    // The drawn-rows form flags the same border.
    const LevelGrid drawn = LevelFile::FromRows({"....", "....", "S..."}, 1.0f);
    // Comparing by index works because both grids list their tiles row by row from the origin.
    for (size_t i = 0; i < grid.tiles.size(); ++i) EXPECT_EQ(drawn.tiles[i].isEdgeBlock, grid.tiles[i].isEdgeBlock) << i;
}

TEST(GridGenerator, FenceFollowsANonSquareGrid) {
    const auto fence = GridGenerator::SpawnFence(4, 3, 1.0f, {-0.5f, 0, -0.5f}, 0);
    // Sides of 4 and 3 cells take 5 and 4 pieces, one more than the cells. Swapping columns and
    // rows would also give 18, so it is the positions below that tell them apart.
    ASSERT_EQ(fence.size(), 5u + 4u + 5u + 4u);
    // Side 0 along +x from p, side 1 along +z shifted by (+0.25, +0.25), then -x and -z.
    EXPECT_EQ(fence[0].position, Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(fence[4].position, Vector3(3.5f, 0, -0.5f));
    EXPECT_EQ(fence[5].position, Vector3(3.75f, 0, -0.25f));
    EXPECT_EQ(fence[5].yaw, -90.0f);
    EXPECT_EQ(fence[8].position, Vector3(3.75f, 0, 2.75f));
    // The later corners shift by 0.25 as well: from (3.75, 2.75) to (3.5, 3.0), and from (-0.5,
    // 3.0) to (-0.75, 2.75).
    EXPECT_EQ(fence[9].position, Vector3(3.5f, 0, 3.0f));
    EXPECT_EQ(fence[13].position, Vector3(-0.5f, 0, 3.0f));
    EXPECT_EQ(fence[14].position, Vector3(-0.75f, 0, 2.75f));
    EXPECT_EQ(fence[17].position, Vector3(-0.75f, 0, -0.25f));
    // Each side turns by another -90 degrees: side 1 has -90, side 3 has -270.
    EXPECT_EQ(fence[17].yaw, -270.0f);
}
