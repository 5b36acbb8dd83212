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

// Walks the list from its first tile: the nearest (a later tile at the same distance replaces the kept
// one) or the farthest (the earlier one stays).
const GridTile* GetTargetBlock(const std::vector<const GridTile*>& list, platform::Vector3 piece,
                               SwipeDirection direction, bool returnCloserOne) {
    const GridTile* kept = list.front();
    float keptDistance = AxisDistance(*kept, piece, direction);
    for (size_t i = 1; i < list.size(); ++i) {
        const float distance = AxisDistance(*list[i], piece, direction);
        if (returnCloserOne ? distance <= keptDistance : distance > keptDistance) {
            kept = list[i];
            keptDistance = distance;
        }
    }
    return kept;
}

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
    std::vector<const GridTile*> untouchableBlocksCache;
    std::vector<const GridTile*> edgeBlocksCache;
    for (const GridTile& tile : tiles) {
        if (!IsCandidate(tile, piece, direction)) continue;
        if (tile.isUntouchable) untouchableBlocksCache.push_back(&tile);
        if (tile.isEdgeBlock) edgeBlocksCache.push_back(&tile);
    }
    if (!untouchableBlocksCache.empty()) {
        const GridTile* obstacle = GetTargetBlock(untouchableBlocksCache, piece, direction, true);
        destination = GetAdjustedBlockPosition(*obstacle, direction, piece.y);
        return true;
    }
    if (!edgeBlocksCache.empty()) {
        const GridTile* border = GetTargetBlock(edgeBlocksCache, piece, direction, false);
        destination = border->position;
        destination.y = piece.y;
        return true;
    }
    return false;
}

std::vector<size_t> SlideRules::TilesOnPath(const std::vector<GridTile>& tiles, platform::Vector3 from,
                                            platform::Vector3 to, SwipeDirection direction) {
    std::vector<size_t> path;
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
    std::stable_sort(path.begin(), path.end(), [&](size_t a, size_t b) {
        return AxisDistance(tiles[a], from, direction) < AxisDistance(tiles[b], from, direction);
    });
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
