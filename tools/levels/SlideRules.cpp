#include "tools/levels/SlideRules.h"

#include <algorithm>
#include <cmath>

namespace tessary::tools {
namespace {

bool Horizontal(SwipeDirection direction) {
    return direction == SwipeDirection::Right || direction == SwipeDirection::Left;
}

// Whether a tile lies ahead of the piece: same z and greater x for right, and so on.
bool IsCandidate(const GridTile& tile, platform::Vector3 piece, SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Right: return tile.position.z == piece.z && tile.position.x > piece.x;
        case SwipeDirection::Left: return tile.position.z == piece.z && tile.position.x < piece.x;
        case SwipeDirection::Forward: return tile.position.x == piece.x && tile.position.z > piece.z;
        case SwipeDirection::Back: return tile.position.x == piece.x && tile.position.z < piece.z;
    }
    return false;
}

float AxisDistance(const GridTile& tile, platform::Vector3 piece, SwipeDirection direction) {
    return Horizontal(direction) ? std::fabs(tile.position.x - piece.x) : std::fabs(tile.position.z - piece.z);
}

// Keeps, over the candidates in the tiles' order, the nearest (a later tile at the same distance
// replaces the kept one) or the farthest (the earlier one stays). The first candidate is always kept
// first, whatever its distance.
struct TargetBlock {
    const GridTile* kept = nullptr;
    float keptDistance = 0;

    void Offer(const GridTile& tile, platform::Vector3 piece, SwipeDirection direction, bool returnCloserOne) {
        const float distance = AxisDistance(tile, piece, direction);
        if (!kept || (returnCloserOne ? distance <= keptDistance : distance > keptDistance)) {
            kept = &tile;
            keptDistance = distance;
        }
    }
};

platform::Vector3 GetAdjustedBlockPosition(const GridTile& obstacle, SwipeDirection direction, float pieceY) {
    platform::Vector3 position = obstacle.position;
    switch (direction) {
        case SwipeDirection::Right: position.x -= SlideRules::PLAYER_SIZE; break;
        case SwipeDirection::Left: position.x += SlideRules::PLAYER_SIZE; break;
        case SwipeDirection::Forward: position.z -= SlideRules::PLAYER_SIZE; break;
        case SwipeDirection::Back: position.z += SlideRules::PLAYER_SIZE; break;
    }
    position.y = pieceY;
    return position;
}

}  // namespace

bool SlideRules::TryGetDestination(const std::vector<GridTile>& tiles, platform::Vector3 piece,
                                   SwipeDirection direction, platform::Vector3& destination) {
    // One pass, no lists: the nearest raised candidate and the farthest border candidate.
    TargetBlock obstacle;
    TargetBlock border;
    for (const GridTile& tile : tiles) {
        if (!IsCandidate(tile, piece, direction)) continue;
        if (tile.isUntouchable) obstacle.Offer(tile, piece, direction, true);
        if (tile.isEdgeBlock) border.Offer(tile, piece, direction, false);
    }
    if (obstacle.kept) {
        destination = GetAdjustedBlockPosition(*obstacle.kept, direction, piece.y);
        return true;
    }
    if (border.kept) {
        destination = border.kept->position;
        destination.y = piece.y;
        return true;
    }
    return false;
}

std::vector<size_t> SlideRules::TilesOnPath(const std::vector<GridTile>& tiles, platform::Vector3 from,
                                            platform::Vector3 to, SwipeDirection direction) {
    std::vector<size_t> path;
    // The move graph slides over one row or column at a time: its room at once, not grown tile by tile.
    if (tiles.size() <= 64) path.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        const GridTile& tile = tiles[i];
        if (tile.isUntouchable) continue;
        const platform::Vector3 p = tile.position;
        bool on = false;
        switch (direction) {
            case SwipeDirection::Right: on = p.z == from.z && p.x > from.x && p.x <= to.x; break;
            case SwipeDirection::Left: on = p.z == from.z && p.x < from.x && p.x >= to.x; break;
            case SwipeDirection::Forward: on = p.x == from.x && p.z > from.z && p.z <= to.z; break;
            case SwipeDirection::Back: on = p.x == from.x && p.z < from.z && p.z >= to.z; break;
        }
        if (on) path.push_back(i);
    }
    // In path order, ties kept in the tiles' order (a stable insertion sort: paths are short, and it
    // needs no buffer).
    for (size_t i = 1; i < path.size(); ++i) {
        const size_t moving = path[i];
        const float distance = AxisDistance(tiles[moving], from, direction);
        size_t j = i;
        for (; j > 0 && distance < AxisDistance(tiles[path[j - 1]], from, direction); --j) path[j] = path[j - 1];
        path[j] = moving;
    }
    return path;
}

std::vector<size_t> SlideRules::TilesUnder(const std::vector<GridTile>& tiles, platform::Vector3 piece) {
    std::vector<size_t> under;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (!tiles[i].isUntouchable && tiles[i].position.x == piece.x && tiles[i].position.z == piece.z)
            under.push_back(i);
    return under;
}

SlideResult SlideRules::Slide(const std::vector<GridTile>& tiles, platform::Vector3 piece, SwipeDirection direction) {
    SlideResult result;
    result.destination = piece;
    result.canMove = TryGetDestination(tiles, piece, direction, result.destination);
    if (result.canMove) result.touched = TilesOnPath(tiles, piece, result.destination, direction);
    return result;
}

}  // namespace tessary::tools
