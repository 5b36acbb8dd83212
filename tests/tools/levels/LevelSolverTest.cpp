/*
 * Tests LevelSolver against levels with known answers and against an exhaustive search. Rows are
 * turned into a LevelGrid, Solve returns a swipe list or a status with a message, and Replay plays
 * a list on the grid to confirm it. The exhaustive search tries lists through Replay in order of
 * length, and its result must agree with that of Solve.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelSolver.h"

using namespace tessary::tools;

namespace {

// The shortest length by trying every swipe list of growing length; -1 beyond maxLength.
int BruteForceShortest(const LevelGrid& grid, int maxLength) {
    for (int length = 0; length <= maxLength; ++length) {
        std::vector<SwipeDirection> swipes(static_cast<size_t>(length), SwipeDirection::Right);
        // Four directions make 4^length lists, and each list is one number with two bits per
        // swipe: code 9, binary 1001, is direction 1 and then direction 2. Length 0 gives the
        // single empty list, for a grid complete at the start.
        const size_t total = size_t{1} << (2 * length);
        for (size_t code = 0; code < total; ++code) {
            for (int i = 0; i < length; ++i)
                swipes[static_cast<size_t>(i)] = ALL_DIRECTIONS[(code >> (2 * i)) & 3];
            // Shorter lists have failed already, so the first list that completes the grid has the
            // shortest length.
            if (LevelSolver::Replay(grid, swipes)) return length;
        }
    }
    return -1;
}

}  // namespace

TEST(LevelSolver, KnownShortestLengths) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        size_t length;
    };
    const std::vector<Case> cases = {
        {"a single tile is complete at the start", {"S"}, 0},
        {"a row from its end", {"S...."}, 1},
        {"a row from its middle", {"..S.."}, 2},
        {"the ring around a raised centre", {"...", ".#.", "S.."}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelGrid grid = LevelFile::FromRows(c.rows);
        const SolveResult result = LevelSolver::Solve(grid);
        ASSERT_TRUE(result.Solved()) << result.message;
        EXPECT_EQ(result.swipes.size(), c.length) << SwipeListText(result.swipes);
        size_t used = 0;
        EXPECT_TRUE(LevelSolver::Replay(grid, result.swipes, &used));
        EXPECT_EQ(used, c.length);
    }
}

TEST(LevelSolver, RingSolutionIsTheSwipesOfTheWholeLevelScenario) {
    // Going round the other way is just as short, so this fixes the order in which ties are
    // broken.
    const SolveResult result = LevelSolver::Solve(LevelFile::FromRows({"...", ".#.", "S.."}));
    ASSERT_TRUE(result.Solved());
    // Breadth-first over right, left, forward, back finds right, up, left, down first.
    EXPECT_EQ(SwipeListText(result.swipes), "right up left down");
}

TEST(LevelSolver, MatchesAnExhaustiveSearchOnSmallGrids) {
    // The fixed seed and a plain % give the same grids on every platform: the standard fixes the
    // output of mt19937, but not what its distributions make of it.
    std::mt19937 random(7);
    int solvedGrids = 0;
    for (int sample = 0; sample < 40; ++sample) {
        const int columns = 3 + sample % 2, rows = 3;
        std::vector<std::string> drawn(rows, std::string(columns, '.'));
        for (auto& row : drawn)
            for (char& cell : row) {
                const int roll = static_cast<int>(random() % 10);
                cell = roll < 2 ? '#' : roll < 3 ? ' ' : '.';
            }
        // Set last, over whatever was drawn there, so there is exactly one start.
        drawn[static_cast<size_t>(random() % rows)][static_cast<size_t>(random() % columns)] = 'S';
        const LevelGrid grid = LevelFile::FromRows(drawn);
        const SolveResult result = LevelSolver::Solve(grid);
        const int brute = BruteForceShortest(grid, 6);
        SCOPED_TRACE(drawn[0] + "|" + drawn[1] + "|" + drawn[2]);
        // The exhaustive search ends at 6 swipes, so a longer solution must leave it with -1. A
        // grid without a solution must be called Unsolvable, not given up for another reason.
        if (result.Solved() && result.swipes.size() <= 6) {
            ++solvedGrids;
            EXPECT_EQ(static_cast<int>(result.swipes.size()), brute);
        } else if (result.Solved()) {
            EXPECT_EQ(brute, -1);
        } else {
            EXPECT_EQ(result.status, SolveResult::Status::Unsolvable);
            EXPECT_EQ(brute, -1);
        }
    }
    EXPECT_GT(solvedGrids, 5);  // the sample exercises real solutions, not only dead ends
}

TEST(LevelSolver, UnsolvableBoundedAndInvalidLevelsSayWhy) {
    // The last tile lies beyond a raised tile.
    SolveResult result = LevelSolver::Solve(LevelFile::FromRows({"S.#."}));
    EXPECT_EQ(result.status, SolveResult::Status::Unsolvable);
    EXPECT_NE(result.message.find("No swipe list colours every tile"), std::string::npos);

    SolverOptions tiny;
    // The ring needs 4 swipes, so 3 states cannot reach its end; the status must differ from
    // Unsolvable, as nothing is proven.
    tiny.maxStates = 3;
    result = LevelSolver::Solve(LevelFile::FromRows({"...", ".#.", "S.."}), tiny);
    EXPECT_EQ(result.status, SolveResult::Status::TooManyStates);
    EXPECT_EQ(result.message, "The search stopped after 3 states without a solution");

    LevelGrid grid = LevelFile::FromRows({"S#"});
    // tiles[1] is the raised tile at x 0.5, a start that the drawn rows cannot express.
    grid.start = grid.tiles[1].position;
    result = LevelSolver::Solve(grid);
    EXPECT_EQ(result.status, SolveResult::Status::Invalid);
    EXPECT_EQ(result.message, "The start (0.5, 0) is not on a flat tile");
}

TEST(LevelSolver, ReplayIgnoresSwipesAfterCompletionAndBlockedSwipes) {
    const LevelGrid grid = LevelFile::FromRows({"S...."});
    size_t used = 0;
    EXPECT_TRUE(LevelSolver::Replay(grid, {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Left}, &used));
    // The blocked left counts as used, the right completes the row, and the last left is not
    // played.
    EXPECT_EQ(used, 2u);
    EXPECT_FALSE(LevelSolver::Replay(grid, {SwipeDirection::Left, SwipeDirection::Forward}));
}
