#pragma once
// The level files of content/levels: one JSON document per level whose "rows" draw the grid.
//
//   {
//     "name": "Ring",
//     "spacing": 0.5,
//     "origin": [0, 0, 0],
//     "generateRandomItems": true,
//     "fitCameraHorizontally": true,
//     "shortestSolution": 4,
//     "rows": [
//       "...",
//       ".#.",
//       "S.."
//     ]
//   }
//
// The first row is the far edge of the grid (largest z), the last row lies at the origin's z; columns
// run along +x from the origin's x. '.' is a flat tile, '#' a raised tile, 'S' the flat tile the piece
// starts on (exactly one), ' ' a cell without a tile. Every row has the same length. Only "rows" is
// required: "spacing" defaults to 0.5, "origin" to (0, 0, 0), "name" to the file's stem,
// "generateRandomItems" to false and "fitCameraHorizontally" to true.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levels/LevelGrid.h"

namespace tessary::tools {

class LevelFile {
public:
    // Largest grid a level file may describe, in cells along either axis.
    static constexpr int MAX_CELLS = 64;

    // Reads a level document. Bad JSON, a missing or malformed field, a number beyond the float range,
    // rows of unequal length, an unknown character or a start count other than one throw
    // FormatException("<source>: <reason>").
    static LevelGrid Parse(std::string_view text, std::string_view sourceName);
    // Reads a level file; an unreadable file throws IoException("Cannot read level file <path>").
    static LevelGrid Load(const std::filesystem::path& path);
    // Builds the grid from drawn rows (as in the file's "rows"): tiles at origin + index x spacing,
    // raised tiles RAISED_HEIGHT higher, border flags derived (LevelGrid::DeriveEdgeBlocks).
    static LevelGrid FromRows(const std::vector<std::string>& rows, float spacing = 0.5f,
                              platform::Vector3 origin = {}, std::string_view sourceName = "level");
    // The rows that draw a grid, as FromRows reads them; the start is drawn on the first flat tile at
    // the start's position (tiles may share one), so there is at most one 'S'.
    static std::vector<std::string> Rows(const LevelGrid& grid);
    // The level document of a grid, one row per line; Parse reads it back as the same grid. A grid no
    // level file can hold (a number that is not finite, no flat tile at the start, a size outside 1 to
    // MAX_CELLS, a negative shortest solution) throws FormatException("<name>: <reason>").
    static std::string Write(const LevelGrid& grid);
    // The level files (*.json) of a folder, sorted by file name: the play order. A file whose real
    // path lies outside the folder (a link leading out of it) is left out with an error in the log.
    static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);
};

}  // namespace tessary::tools
