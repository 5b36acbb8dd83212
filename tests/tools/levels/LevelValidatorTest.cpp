/*
 * Tests that LevelValidator passes a playable level and names the fault in a broken one. Grids are
 * drawn as rows and, where a drawing cannot hold the fault, altered by hand. Validate returns a
 * report with the error texts and the solver's result, and the tests compare those.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"

using namespace tessary::tools;

namespace {

// Eight flat tiles round a raised one. At a spacing of 0.5 the centre lies at (0.5, 0.5), and the
// shortest solution has 4 swipes.
const std::vector<std::string> RING = {"...", ".#.", "S.."};

bool HasError(const ValidationReport& report, const std::string& text) {
    for (const std::string& error : report.errors)
        if (error == text) return true;
    return false;
}

std::string All(const ValidationReport& report) {
    std::string text;
    for (const std::string& error : report.errors) text += error + "\n";
    return text;
}

}  // namespace

TEST(LevelValidator, AcceptsTheRingAndSolvesIt) {
    const ValidationReport report = LevelValidator::Validate(LevelFile::FromRows(RING));
    EXPECT_TRUE(report.Ok()) << All(report);
    EXPECT_EQ(report.solution.swipes.size(), 4u);
}

TEST(LevelValidator, RejectsEachFault) {
    struct Case {
        const char* name;
        LevelGrid grid;
        std::string error;
    };
    LevelGrid startOnRaised = LevelFile::FromRows(RING);
    startOnRaised.start = {0.5f, 0, 0.5f};
    LevelGrid startOffTiles = LevelFile::FromRows({"S ."});
    startOffTiles.start = {0.5f, 0, 0};
    LevelGrid twoTilesInOnePlace = LevelFile::FromRows({"S."});
    // Copies the tile at (0.5, 0); push_back has to cope with an element of its own vector, even
    // when it reallocates.
    twoTilesInOnePlace.tiles.push_back(twoTilesInOnePlace.tiles[1]);
    LevelGrid wrongRecord = LevelFile::FromRows(RING);
    wrongRecord.shortestSolution = 5;

    // Spacing 0.25 keeps the tiles on the 0.25 grid and is still refused. At 1.0e7 floats lie a
    // whole unit apart, so quarter steps are lost. In "S. #" the piece slides on to the gap at x 1
    // and stops there against the raised tile at 1.5.
    const std::vector<Case> cases = {
        {"spacing 1", LevelFile::FromRows(RING, 1.0f), "The grid spacing is 1; levels use a spacing of 0.5"},
        {"spacing 0.25", LevelFile::FromRows(RING, 0.25f), "The grid spacing is 0.25; levels use a spacing of 0.5"},
        {"origin off the 0.25 grid", LevelFile::FromRows(RING, 0.5f, {0.1f, 0, 0}),
         "The tile at (0.1, 0) is off the 0.25 grid"},
        {"origin far beyond exact floats", LevelFile::FromRows({"S."}, 0.5f, {0, 0, 1.0e7f}),
         "The tile at (0, 10000000) is off the 0.25 grid"},
        {"start on a raised tile", startOnRaised, "The start (0.5, 0.5) is on a raised tile"},
        {"start over a gap", startOffTiles, "The start (0.5, 0) is not on a tile"},
        {"two tiles in one place", twoTilesInOnePlace, "More than one tile at (0.5, 0)"},
        {"a tile behind a raised tile", LevelFile::FromRows({"S.#."}), "The tile at (1.5, 0) can never be coloured"},
        {"a stop over a gap", LevelFile::FromRows({"S. #"}), "The piece can stop at (1, 0), where there is no tile"},
        {"a wrong recorded length", wrongRecord, "The recorded shortest solution has 5 swipes, the solver found 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValidationReport report = LevelValidator::Validate(c.grid);
        EXPECT_FALSE(report.Ok());
        // The expected text must match in full, but other errors may stand beside it.
        EXPECT_TRUE(HasError(report, c.error)) << All(report);
    }
}

TEST(LevelValidator, RejectsALevelWhoseTilesAreReachableOnlyApart) {
    // Every tile can be coloured, but not in one game: both columns are traps. Once the piece stands
    // at a column's end it only slides up and down that column (the raised tiles stop it in place
    // sideways), and the far column's ends are only reached from its middle.
    const LevelGrid grid = LevelFile::FromRows({
        ".#.",
        "S..",
        ".#.",
    });
    const ValidationReport report = LevelValidator::Validate(grid);
    ASSERT_FALSE(report.Ok());
    EXPECT_EQ(report.solution.status, SolveResult::Status::Unsolvable) << All(report);
    // A single error: the check of each tile by itself finds nothing, and it is the search over
    // whole games that fails.
    EXPECT_EQ(report.errors.size(), 1u) << All(report);
    EXPECT_EQ(report.errors[0].rfind("The level cannot be completed: No swipe list colours every tile", 0), 0u);
}

TEST(LevelValidator, ASearchCutShortIsAFailureOfItsOwn) {
    SolverOptions tiny;
    tiny.maxStates = 3;
    const ValidationReport report = LevelValidator::Validate(LevelFile::FromRows(RING), tiny);
    // The wording differs from "cannot be completed" above, as a search cut short proves nothing
    // either way.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0],
              "The level could not be proven completable: The search stopped after 3 states without a solution");
}

TEST(LevelValidator, CoordinateGrid) {
    for (float ok : {0.0f, 0.25f, -0.75f, 12.5f, 4096.0f}) EXPECT_TRUE(LevelValidator::OnCoordinateGrid(ok)) << ok;
    // 4096.25 is a multiple of 0.25 that a float holds exactly, yet it is refused: the range ends
    // before it, while 4096 is still inside. 0.5000001 shows that a near miss is not rounded.
    for (float bad : {0.1f, 0.3f, 0.5000001f, 4096.25f, 1.0e9f}) EXPECT_FALSE(LevelValidator::OnCoordinateGrid(bad)) << bad;
}
