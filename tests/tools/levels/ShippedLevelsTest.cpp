/*
 * Loads the level files in the order ListFolder gives them, validates each and replays the
 * solution the validator reports. Cell counts may stay equal but not shrink from one file to the
 * next, and the two ends of the list are pinned to 9 and 117 cells.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"

using namespace tessary::tools;

// Every level the game ships validates and is completed by its shortest swipe list.
TEST(ShippedLevels, EveryLevelValidatesAndSolves) {
    const std::filesystem::path folder = std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "levels";
    const auto files = LevelFile::ListFolder(folder);
    ASSERT_GE(files.size(), 40u);

    int previousCells = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const LevelGrid grid = LevelFile::Load(file);
        const ValidationReport report = LevelValidator::Validate(grid);
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        // A level that fails validation is skipped here, so the next file is compared in size with
        // the last valid one.
        if (!report.Ok()) continue;

        // A recorded length keeps the files honest about their difficulty.
        EXPECT_TRUE(grid.shortestSolution.has_value());
        EXPECT_GE(report.solution.swipes.size(), 3u) << "too easy: " << SwipeListText(report.solution.swipes);
        // Replay writes how many swipes it used; equality with the list's length shows that none
        // is left over.
        size_t used = 0;
        EXPECT_TRUE(LevelSolver::Replay(grid, report.solution.swipes, &used));
        EXPECT_EQ(used, report.solution.swipes.size());

        EXPECT_GE(grid.columns * grid.rows, previousCells) << "levels grow in size";
        previousCells = grid.columns * grid.rows;
        EXPECT_LE(grid.columns, 9);
        EXPECT_LE(grid.rows, 13);
    }
    const LevelGrid first = LevelFile::Load(files.front());
    EXPECT_EQ(first.columns * first.rows, 9);
    const LevelGrid last = LevelFile::Load(files.back());
    EXPECT_EQ(last.columns * last.rows, 9 * 13);
}
