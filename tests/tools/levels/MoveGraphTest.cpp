#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/MoveGraph.h"
#include "tools/levels/SlideRules.h"

using namespace tessary::tools;
using platform::Vector3;

namespace {

// The graph as the slide rules give it over every tile of the grid (what Build must equal, however it
// narrows each slide down): positions numbered in the order they are found.
MoveGraph Reference(const LevelGrid& grid) {
    MoveGraph graph;
    std::vector<int> numberOfTile(grid.tiles.size(), -1);
    for (size_t i = 0; i < grid.tiles.size(); ++i)
        if (!grid.tiles[i].isUntouchable) {
            numberOfTile[i] = graph.TouchableCount();
            graph.touchableTiles.push_back(i);
        }
    for (size_t index : SlideRules::TilesUnder(grid.tiles, grid.start))
        graph.startColoured.push_back(numberOfTile[index]);
    std::map<std::pair<float, float>, int> nodeAt;
    auto nodeFor = [&](Vector3 p) {
        auto [it, added] = nodeAt.emplace(std::make_pair(p.x, p.z), static_cast<int>(graph.nodes.size()));
        if (added) graph.nodes.push_back({p, {}});
        return it->second;
    };
    nodeFor(grid.start);
    for (size_t current = 0; current < graph.nodes.size(); ++current)
        for (SwipeDirection direction : ALL_DIRECTIONS) {
            const SlideResult slide = SlideRules::Slide(grid.tiles, graph.nodes[current].position, direction);
            MoveGraph::Move move;
            move.canMove = slide.canMove;
            if (slide.canMove) {
                move.target = nodeFor(slide.destination);
                for (size_t index : slide.touched) move.coloured.push_back(numberOfTile[index]);
            }
            graph.nodes[current].moves[static_cast<size_t>(direction)] = std::move(move);
        }
    return graph;
}

void ExpectSameGraph(const MoveGraph& built, const MoveGraph& expected) {
    EXPECT_EQ(built.touchableTiles, expected.touchableTiles);
    EXPECT_EQ(built.startColoured, expected.startColoured);
    ASSERT_EQ(built.nodes.size(), expected.nodes.size());
    for (size_t n = 0; n < built.nodes.size(); ++n) {
        SCOPED_TRACE("node " + std::to_string(n));
        EXPECT_EQ(built.nodes[n].position, expected.nodes[n].position);
        for (size_t d = 0; d < 4; ++d) {
            EXPECT_EQ(built.nodes[n].moves[d].canMove, expected.nodes[n].moves[d].canMove);
            EXPECT_EQ(built.nodes[n].moves[d].target, expected.nodes[n].moves[d].target);
            EXPECT_EQ(built.nodes[n].moves[d].coloured, expected.nodes[n].moves[d].coloured);
        }
    }
}

}  // namespace

// Build slides over the piece's row or column only: the same graph as the rules over every tile, for
// every shipped level.
TEST(MoveGraph, EqualsTheSlideRulesOverEveryTileForTheShippedLevels) {
    const auto files = LevelFile::ListFolder(std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "levels");
    ASSERT_GE(files.size(), 40u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const LevelGrid grid = LevelFile::Load(file);
        ExpectSameGraph(MoveGraph::Build(grid), Reference(grid));
    }
}

// Hand-made tile lists the level files cannot hold: a row at -0 next to tiles at +0 (one row for the
// exact comparisons), a tile whose coordinates are not numbers (never a candidate), two tiles at one
// place (both coloured, in the tiles' order), tiles out of grid order.
TEST(MoveGraph, EqualsTheSlideRulesForUnusualTileLists) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LevelGrid grid = LevelFile::FromRows({"..#..", ".....", "S...."});
    grid.tiles.push_back({{nan, 0, nan}, false, true, 9, 9});
    grid.tiles.push_back({{1.0f, 0, 0}, false, true, 2, 0});  // a second tile where one stands
    for (GridTile& tile : grid.tiles)
        if (tile.position.z == 0 && tile.column % 2 == 1) tile.position.z = -0.0f;
    std::swap(grid.tiles.front(), grid.tiles.back());
    ExpectSameGraph(MoveGraph::Build(grid), Reference(grid));
    // The second tile at (1, 0) is coloured with the first by the bottom row's slide.
    const MoveGraph graph = MoveGraph::Build(grid);
    const auto& right = graph.nodes[0].moves[static_cast<size_t>(SwipeDirection::Right)];
    EXPECT_TRUE(right.canMove);
    EXPECT_EQ(right.coloured.size(), 5u);
}
