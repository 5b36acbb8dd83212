#include "tools/levels/MoveGraph.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "tools/levels/SlideRules.h"

namespace tessary::tools {

namespace {

// The tiles of one row (equal world z) or one column (equal world x), in the grid's order, with each
// tile's index in the grid. A slide only ever looks at the tiles of the piece's row or column, so it
// runs over this line instead of every tile: the same candidates in the same order, the same result.
struct Line {
    std::vector<GridTile> tiles;
    std::vector<size_t> index;
};

class Lines {
public:
    explicit Lines(const std::vector<GridTile>& tiles) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const GridTile& tile = tiles[i];
            // A coordinate that is not a number equals nothing, so such a tile is never a candidate.
            if (!std::isnan(tile.position.z)) Add(rows_[tile.position.z], tile, i);
            if (!std::isnan(tile.position.x)) Add(columns_[tile.position.x], tile, i);
        }
    }

    SlideResult Slide(platform::Vector3 piece, SwipeDirection direction) const {
        const bool horizontal = direction == SwipeDirection::Right || direction == SwipeDirection::Left;
        const Line& line = Find(horizontal ? rows_ : columns_, horizontal ? piece.z : piece.x);
        SlideResult slide = SlideRules::Slide(line.tiles, piece, direction);
        for (size_t& touched : slide.touched) touched = line.index[touched];
        return slide;
    }

private:
    static void Add(Line& line, const GridTile& tile, size_t index) {
        line.tiles.push_back(tile);
        line.index.push_back(index);
    }
    static const Line& Find(const std::map<float, Line>& lines, float key) {
        static const Line none;
        if (std::isnan(key)) return none;
        auto it = lines.find(key);  // -0 and 0 are one key, as they are equal for the slide's comparisons
        return it == lines.end() ? none : it->second;
    }

    std::map<float, Line> rows_;     // by world z
    std::map<float, Line> columns_;  // by world x
};

}  // namespace

MoveGraph MoveGraph::Build(const LevelGrid& grid, size_t maxNodes) {
    MoveGraph graph;
    std::vector<int> numberOfTile(grid.tiles.size(), -1);
    for (size_t i = 0; i < grid.tiles.size(); ++i) {
        if (grid.tiles[i].isUntouchable) continue;
        numberOfTile[i] = static_cast<int>(graph.touchableTiles.size());
        graph.touchableTiles.push_back(i);
    }
    for (size_t index : SlideRules::TilesUnder(grid.tiles, grid.start))
        graph.startColoured.push_back(numberOfTile[index]);

    // Positions are told apart by their exact world x and z, as the piece's own comparisons do.
    std::map<std::pair<float, float>, int> nodeAt;
    auto nodeFor = [&](platform::Vector3 position) {
        auto [it, added] = nodeAt.emplace(std::make_pair(position.x, position.z), static_cast<int>(graph.nodes.size()));
        if (added) {
            if (graph.nodes.size() >= maxNodes)
                throw platform::InvalidOperationException(
                    platform::Format("More than {0} piece positions: the level is too large to search", maxNodes));
            graph.nodes.push_back(Node{position, {}});
        }
        return it->second;
    };

    const Lines lines(grid.tiles);
    // The piece stops on tiles (a stop anywhere else is a fault the validator reports), so the tiles
    // bound the nodes of a sound level.
    graph.nodes.reserve(std::min(grid.tiles.size() + 1, maxNodes));
    nodeFor(grid.start);
    for (size_t current = 0; current < graph.nodes.size(); ++current) {
        for (SwipeDirection direction : ALL_DIRECTIONS) {
            const SlideResult slide = lines.Slide(graph.nodes[current].position, direction);
            Move move;
            move.canMove = slide.canMove;
            if (slide.canMove) {
                move.target = nodeFor(slide.destination);
                move.coloured.reserve(slide.touched.size());
                for (size_t index : slide.touched) move.coloured.push_back(numberOfTile[index]);
            }
            graph.nodes[current].moves[static_cast<size_t>(direction)] = std::move(move);
        }
    }
    return graph;
}

}  // namespace tessary::tools
