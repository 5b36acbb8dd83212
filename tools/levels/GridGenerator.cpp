/*
 * Builds a flat rectangle of tiles and, separately, the ring of fence pieces around such a
 * rectangle. The two functions keep no state and share no data, so a caller must give both the
 * same block counts and spacing for the fence to fit. A negative block count gives an empty grid.
 */
#include "tools/levels/GridGenerator.h"

#include <algorithm>

namespace tessary::tools {

LevelGrid GridGenerator::GenerateLevelGrid(int xBlocks, int yBlocks, float spacing, platform::Vector3 start) {
    LevelGrid grid;
    grid.spacing = spacing;
    grid.origin = start;
    grid.start = start;
    grid.columns = std::max(xBlocks, 0);
    grid.rows = std::max(yBlocks, 0);
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            GridTile tile;
            tile.column = c;
            tile.row = r;
            tile.position = {start.x + static_cast<float>(c) * spacing, start.y, start.z + static_cast<float>(r) * spacing};
            tile.isEdgeBlock = r == 0 || r == grid.rows - 1 || c == 0 || c == grid.columns - 1;
            grid.tiles.push_back(tile);
        }
    }
    return grid;
}

std::vector<FencePiece> GridGenerator::SpawnFence(int xBlocks, int yBlocks, float spacing, platform::Vector3 p,
                                                  float yaw) {
    static constexpr float shiftX[4] = {0.0f, 0.25f, -0.25f, -0.25f};
    static constexpr float shiftZ[4] = {0.0f, 0.25f, 0.25f, -0.25f};
    static constexpr float stepX[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    static constexpr float stepZ[4] = {0.0f, 1.0f, 0.0f, -1.0f};
    std::vector<FencePiece> pieces;
    platform::Vector3 position = p;
    // The position carries over from side to side. For 2 x 1 blocks, spacing 1 and p at 0, side 0
    // ends at x 2, side 1 runs from (2.25, 0.25) to z 1.25, side 2 from (2, 1.5) back to x 0, and
    // side 3 from (-0.25, 1.25) to z 0.25.
    for (int side = 0; side < 4; ++side) {
        const float sideYaw = yaw - 90.0f * static_cast<float>(side);
        position.x += shiftX[side];
        position.z += shiftZ[side];
        const int count = std::max((side % 2 == 0 ? xBlocks : yBlocks) + 1, 0);
        for (int i = 0; i < count; ++i) {
            pieces.push_back({{position.x, p.y, position.z}, sideYaw});
            // There is no step after a side's last piece, so the next side's shift is measured
            // from that piece.
            if (i + 1 < count) {
                position.x += stepX[side] * spacing;
                position.z += stepZ[side] * spacing;
            }
        }
    }
    return pieces;
}

}  // namespace tessary::tools
