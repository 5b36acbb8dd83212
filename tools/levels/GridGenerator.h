#pragma once
// The grid and fence generators with which level templates are authored: a rectangle of tiles with
// its border flagged, and the fence pieces around it.
#include <vector>

#include "platform/math/Vector.h"
#include "tools/levels/LevelGrid.h"

namespace tessary::tools {

struct FencePiece {
    platform::Vector3 position;
    float yaw = 0;  // degrees
};

class GridGenerator {
public:
    // xBlocks x yBlocks tiles from `start` (the first tile's position), rows along +z, columns along
    // +x, `spacing` apart; the outer ring is flagged as border tiles. All tiles flat; the start point
    // is the first tile. minPos is `start`, maxPos the tile of the last row and column.
    static LevelGrid GenerateLevelGrid(int xBlocks, int yBlocks, float spacing, platform::Vector3 start = {});

    // The fence around such a grid from the fence template's position p and yaw: four sides with
    // yaw - 90 x s, side 0 from p along +x, then +z, -x, -z, each side shifted at its start by
    // (+0.25, +0.25), (-0.25, +0.25), (-0.25, -0.25). The x sides (0, 2) get xBlocks + 1 pieces and
    // the z sides (1, 3) yBlocks + 1, so a non-square grid gets a fence of its own shape.
    static std::vector<FencePiece> SpawnFence(int xBlocks, int yBlocks, float spacing, platform::Vector3 p,
                                              float yaw = 0);
};

}  // namespace tessary::tools
