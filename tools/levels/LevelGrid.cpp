#include "tools/levels/LevelGrid.h"

#include <algorithm>

namespace tessary::tools {

platform::Vector3 LevelGrid::CellPosition(int column, int row) const {
    return {origin.x + static_cast<float>(column) * spacing, origin.y,
            origin.z + static_cast<float>(row) * spacing};
}

const GridTile* LevelGrid::TileAt(float x, float z) const {
    for (const GridTile& tile : tiles)
        if (tile.position.x == x && tile.position.z == z) return &tile;
    return nullptr;
}

const GridTile* LevelGrid::TileAtCell(int column, int row) const {
    for (const GridTile& tile : tiles)
        if (tile.column == column && tile.row == row) return &tile;
    return nullptr;
}

int LevelGrid::TouchableCount() const {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(),
                                          [](const GridTile& tile) { return !tile.isUntouchable; }));
}

platform::Vector3 LevelGrid::MinPos() const {
    return CellPosition(0, 0);
}

platform::Vector3 LevelGrid::MaxPos() const {
    return columns > 0 && rows > 0 ? CellPosition(columns - 1, rows - 1) : origin;
}

void LevelGrid::DeriveEdgeBlocks() {
    for (GridTile& tile : tiles) {
        bool right = true, left = true, forward = true, back = true;
        for (const GridTile& other : tiles) {
            if (other.row == tile.row) {
                if (other.column > tile.column) right = false;
                if (other.column < tile.column) left = false;
            }
            if (other.column == tile.column) {
                if (other.row > tile.row) forward = false;
                if (other.row < tile.row) back = false;
            }
        }
        tile.isEdgeBlock = right || left || forward || back;
    }
}

}  // namespace tessary::tools
