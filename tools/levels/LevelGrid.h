#pragma once
// A level as a grid of tiles: what a level file describes and what a level template is built from.
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "tools/levels/GridTile.h"

namespace tessary::tools {

class LevelGrid {
public:
    // Height of a raised tile's centre above the grid's origin.
    static constexpr float RAISED_HEIGHT = 0.4f;

    std::string name;
    float spacing = 0.5f;
    platform::Vector3 origin;          // centre of cell (0, 0): the first tile's position
    int columns = 0;                   // cells along +x
    int rows = 0;                      // cells along +z
    bool generateRandomItems = false;  // the level may get gift tiles
    bool fitCameraHorizontally = true;
    std::optional<int> shortestSolution;  // recorded length of a shortest swipe list, when known
    // Every tile, row by row from the origin's row (z ascending), each row by x ascending: the order
    // of the tiles under the level template.
    std::vector<GridTile> tiles;
    platform::Vector3 start;           // the piece's start point

    // World position of a cell's centre: origin + index x spacing, computed without rounding for the
    // shipped grids (spacing 0.5, origin on the 0.25 grid).
    platform::Vector3 CellPosition(int column, int row) const;

    // The tile whose world x and z equal the given ones exactly, or null.
    const GridTile* TileAt(float x, float z) const;
    const GridTile* TileAtCell(int column, int row) const;

    int TouchableCount() const;
    // Centres of the first and the last cell of the grid's rectangle (the level's minPos and maxPos;
    // for a full rectangle the first and last tiles).
    platform::Vector3 MinPos() const;
    platform::Vector3 MaxPos() const;

    // Marks as border tiles exactly the tiles beyond which no tile lies along their row or column in
    // at least one of the four directions. For a full rectangle these are its outer ring.
    void DeriveEdgeBlocks();
};

}  // namespace tessary::tools
