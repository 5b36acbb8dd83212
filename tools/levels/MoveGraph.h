#pragma once
// Every place the piece can stand on from a level's start, and for each place and direction where a
// swipe leads and which flat tiles it colours. Built with the slide rules; the solver and the checks
// search over it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "tools/levels/LevelGrid.h"
#include "tools/levels/SwipeDirection.h"

namespace tessary::tools {

class MoveGraph {
public:
    struct Move {
        bool canMove = false;        // the swipe starts a slide (possibly of length zero)
        int target = -1;             // the node the slide ends on; -1 when it cannot move
        std::vector<int> coloured;   // flat-tile numbers (see touchableTiles) coloured on the way
    };
    struct Node {
        platform::Vector3 position;
        std::array<Move, 4> moves;   // by SwipeDirection
    };

    // Index into grid.tiles of each flat tile; a flat tile's number is its place in this list.
    std::vector<size_t> touchableTiles;
    // Flat-tile numbers coloured when the piece appears on the start (the start tile).
    std::vector<int> startColoured;
    // Node 0 is the start.
    std::vector<Node> nodes;

    // Explores every position reachable from grid.start. At most `maxNodes` positions; more throws
    // InvalidOperationException.
    static MoveGraph Build(const LevelGrid& grid, size_t maxNodes = 100000);

    int TouchableCount() const { return static_cast<int>(touchableTiles.size()); }
};

}  // namespace tessary::tools
