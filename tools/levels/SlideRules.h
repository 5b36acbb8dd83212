#pragma once
// Where a swiped piece stops and which tiles it colours on the way. These are the piece's own rules,
// with the same exact float comparisons on world positions, as a pure function of the tiles.
#include <cstddef>
#include <vector>

#include "platform/math/Vector.h"
#include "tools/levels/GridTile.h"
#include "tools/levels/SwipeDirection.h"

namespace tessary::tools {

struct SlideResult {
    // The swipe starts a slide (sound and swiped event). A slide can have length zero: the piece stands
    // right in front of a raised tile. False: no tile ahead, the piece only bounces.
    bool canMove = false;
    // Where the slide ends; the piece's position when it cannot move.
    platform::Vector3 destination;
    // Indices of the flat tiles the piece enters on its way, in path order, ending with the tile under
    // the destination when there is one. The tile under the start is not listed.
    std::vector<size_t> touched;
};

class SlideRules {
public:
    // The stop in front of a raised tile lies this far from the tile's centre. It equals the grid
    // spacing of the levels, which is what makes that stop a tile centre.
    static constexpr float PLAYER_SIZE = 0.5f;

    // The candidates ahead of the piece are the tiles on its row (right, left) or column (forward,
    // back) beyond it. The nearest raised candidate wins, however far: the piece stops PLAYER_SIZE in
    // front of its centre. Else the farthest border candidate is the destination. Else no slide.
    static SlideResult Slide(const std::vector<GridTile>& tiles, platform::Vector3 piece, SwipeDirection direction);

    // Only the destination, as the piece computes it at a swipe; false when it cannot move.
    static bool TryGetDestination(const std::vector<GridTile>& tiles, platform::Vector3 piece,
                                  SwipeDirection direction, platform::Vector3& destination);

    // The flat tiles whose centre lies on the segment from `from` (excluded) to `to` (included) along
    // the direction, on the same row or column, in path order.
    static std::vector<size_t> TilesOnPath(const std::vector<GridTile>& tiles, platform::Vector3 from,
                                           platform::Vector3 to, SwipeDirection direction);

    // The flat tiles under the piece: world x and z exactly equal to its own (the start tile).
    static std::vector<size_t> TilesUnder(const std::vector<GridTile>& tiles, platform::Vector3 piece);
};

}  // namespace tessary::tools
