/*
 * Turns cell indices into world positions, looks tiles up by position or by cell, and marks the
 * border tiles. The lookups scan the tile list in order and return a pointer into it, so changing
 * that list can leave the pointer dangling. Border marking reads only column and row indices,
 * which must be set beforehand.
 */
#include "tools/levels/LevelGrid.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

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
    // With no columns or rows, the last index would be -1 and the corner would land before the
    // origin, so the origin is returned.
    return columns > 0 && rows > 0 ? CellPosition(columns - 1, rows - 1) : origin;
}

void LevelGrid::DeriveEdgeBlocks() {
    // A tile is on an edge when no tile of its row lies beyond it on either side, or none of its
    // column: it holds the row's or the column's smallest or largest place.
    std::unordered_map<int, std::pair<int, int>> rowSpan, columnSpan;
    auto widen = [](std::unordered_map<int, std::pair<int, int>>& spans, int key, int at) {
        auto [it, added] = spans.try_emplace(key, at, at);
        if (!added) it->second = {std::min(it->second.first, at), std::max(it->second.second, at)};
    };
    // Every span must be complete before a tile is judged, hence two passes. A row with tiles in
    // columns 0, 2 and 3 spans 0 to 3, so column 2 is no border along that row, despite the gap
    // beside it.
    for (const GridTile& tile : tiles) {
        widen(rowSpan, tile.row, tile.column);
        widen(columnSpan, tile.column, tile.row);
    }
    for (GridTile& tile : tiles) {
        const auto [leftmost, rightmost] = rowSpan.at(tile.row);
        const auto [backmost, frontmost] = columnSpan.at(tile.column);
        tile.isEdgeBlock = tile.column == leftmost || tile.column == rightmost || tile.row == backmost ||
                           tile.row == frontmost;
    }
}

}  // namespace tessary::tools
