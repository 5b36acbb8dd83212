/*
 * Checks where a slide ends, which tiles it touches and which tiles count as lying under a piece.
 * Grids are built from rows of text, and the piece's position is handed to the rules separately,
 * so a case can start anywhere on its grid. Expected coordinates are compared as exact floats,
 * which works because cells lie 0.5 apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/SlideRules.h"

using namespace tessary::tools;
using platform::Vector3;

namespace {

// The x, z of the touched tiles, in path order.
std::vector<std::pair<float, float>> Touched(const LevelGrid& grid, const SlideResult& slide) {
    std::vector<std::pair<float, float>> out;
    for (size_t index : slide.touched) out.emplace_back(grid.tiles[index].position.x, grid.tiles[index].position.z);
    return out;
}

// One row of the table: the grid, where the piece stands, the swipe, and the expected result. The
// touched tiles are x, z pairs that leave out the tile the slide starts on.
struct SlideCase {
    const char* name;
    std::vector<std::string> rows;
    Vector3 piece;
    SwipeDirection direction;
    bool canMove;
    Vector3 destination;
    std::vector<std::pair<float, float>> touched;
};

// The last string is the row at z = 0, so the S is at (0, 0) and the raised centre at (0.5, 0.5).
const std::vector<std::string> RING = {"...", ".#.", "S.."};

}  // namespace

TEST(SlideRules, TableOfSlides) {
    // Worked example: in "S..#." the raised tile is column 3, at x = 1.5, so the piece stops one
    // cell earlier at x = 1 and touches 0.5 and 1. A raised tile right next to the piece still
    // gives canMove with an unchanged destination and nothing touched, whereas a swipe from a
    // border tile outwards gives canMove false.
    const std::vector<SlideCase> cases = {
        {"ring right along the bottom to the border", RING, {0, 0, 0}, SwipeDirection::Right, true, {1, 0, 0},
         {{0.5f, 0}, {1, 0}}},
        {"ring up the right column", RING, {1, 0, 0}, SwipeDirection::Forward, true, {1, 0, 1},
         {{1, 0.5f}, {1, 1}}},
        {"ring left from the corner", RING, {0, 0, 0}, SwipeDirection::Left, false, {0, 0, 0}, {}},
        {"ring back from the corner", RING, {0, 0, 0}, SwipeDirection::Back, false, {0, 0, 0}, {}},
        {"zero-length slide in front of the raised centre", RING, {0, 0, 0.5f}, SwipeDirection::Right, true,
         {0, 0, 0.5f}, {}},
        {"stop before a raised tile", {"S..#."}, {0, 0, 0}, SwipeDirection::Right, true, {1, 0, 0},
         {{0.5f, 0}, {1, 0}}},
        {"without the raised tile to the far border", {"S...."}, {0, 0, 0}, SwipeDirection::Right, true, {2, 0, 0},
         {{0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}}},
        {"nearest raised tile wins over the border", {".S#.#."}, {0.5f, 0, 0}, SwipeDirection::Right, true,
         {0.5f, 0, 0}, {}},
        {"raised tile behind the piece is ignored", {"#S..."}, {0.5f, 0, 0}, SwipeDirection::Right, true,
         {2, 0, 0}, {{1, 0}, {1.5f, 0}, {2, 0}}},
        {"flies over a gap to the far border", {"S. .."}, {0, 0, 0}, SwipeDirection::Right, true, {2, 0, 0},
         {{0.5f, 0}, {1.5f, 0}, {2, 0}}},
        {"column end next to a notch is a border", {". ", "..", "S."}, {0.5f, 0, 0}, SwipeDirection::Forward, true,
         {0.5f, 0, 0.5f}, {{0.5f, 0.5f}}},
        {"left colours back over coloured tiles, nearest first", {"..S"}, {1, 0, 0}, SwipeDirection::Left, true,
         {0, 0, 0}, {{0.5f, 0}, {0, 0}}},
        {"back down a column", {"S", ".", "#", "."}, {0, 0, 1.5f}, SwipeDirection::Back, true, {0, 0, 1}, {{0, 1}}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelGrid grid = LevelFile::FromRows(c.rows);
        const SlideResult slide = SlideRules::Slide(grid.tiles, c.piece, c.direction);
        EXPECT_EQ(slide.canMove, c.canMove);
        EXPECT_EQ(slide.destination, c.destination);
        // Order matters in this comparison: touched tiles are listed from the piece outwards, also
        // for slides to the left or back.
        EXPECT_EQ(Touched(grid, slide), c.touched);
    }
}

TEST(SlideRules, OnlyBorderTilesEndASlideAndComparisonsAreExact) {
    LevelGrid grid = LevelFile::FromRows({"S..."});
    // Only column 2 is marked as border, so the slide ends at x = 1 although a further tile stands
    // at x = 1.5.
    for (GridTile& tile : grid.tiles) tile.isEdgeBlock = tile.column == 2;
    SlideResult slide = SlideRules::Slide(grid.tiles, {0, 0, 0}, SwipeDirection::Right);
    EXPECT_TRUE(slide.canMove);
    EXPECT_EQ(slide.destination, Vector3(1, 0, 0));

    for (GridTile& tile : grid.tiles) tile.isEdgeBlock = false;
    // With no border and no raised tile ahead there is nothing to stop at, and the swipe is
    // refused instead of running to the last tile.
    EXPECT_FALSE(SlideRules::Slide(grid.tiles, {0, 0, 0}, SwipeDirection::Right).canMove);

    // One ulp off the row is another row: no candidate.
    grid = LevelFile::FromRows({"S.."});
    EXPECT_FALSE(SlideRules::Slide(grid.tiles, {0, 0, 0.0000001f}, SwipeDirection::Right).canMove);
    // The destination keeps the piece's height.
    EXPECT_EQ(SlideRules::Slide(grid.tiles, {0, 0.25f, 0}, SwipeDirection::Right).destination, Vector3(1, 0.25f, 0));
}

// A raised tile is left out even when the position matches it, and a tiny offset in x already
// finds nothing, because there is no tolerance.
TEST(SlideRules, TilesUnderThePieceAreMatchedExactly) {
    const LevelGrid grid = LevelFile::FromRows(RING);
    ASSERT_EQ(SlideRules::TilesUnder(grid.tiles, {0, 0, 0}).size(), 1u);
    EXPECT_TRUE(SlideRules::TilesUnder(grid.tiles, {0.5f, 0, 0.5f}).empty());  // the raised centre
    EXPECT_TRUE(SlideRules::TilesUnder(grid.tiles, {0.0000001f, 0, 0}).empty());
}
