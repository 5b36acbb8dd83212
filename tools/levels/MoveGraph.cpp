#include "tools/levels/MoveGraph.h"

#include <map>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "tools/levels/SlideRules.h"

namespace tessary::tools {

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

    nodeFor(grid.start);
    for (size_t current = 0; current < graph.nodes.size(); ++current) {
        for (SwipeDirection direction : ALL_DIRECTIONS) {
            const SlideResult slide = SlideRules::Slide(grid.tiles, graph.nodes[current].position, direction);
            Move move;
            move.canMove = slide.canMove;
            if (slide.canMove) {
                move.target = nodeFor(slide.destination);
                for (size_t index : slide.touched) move.coloured.push_back(numberOfTile[index]);
            }
            graph.nodes[current].moves[static_cast<size_t>(direction)] = std::move(move);
        }
    }
    return graph;
}

}  // namespace tessary::tools
