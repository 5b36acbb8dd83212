/*
 * Turns level files into grids and grids back into level files, where a level is a JSON object
 * whose rows are drawn as text, one character to a cell. Load reads the bytes and passes them to
 * Parse, which checks the settings and leaves the drawing to FromRows; Write goes the other way
 * with the help of Rows. Both directions flip the drawing, since the first text is the grid's
 * highest row. Malformed content is reported as a FormatException that begins with the source or
 * grid name, an unreadable path as an IoException.
 */
#include "tools/levels/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/ContainedPath.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/base/Format.h"
#include "platform/json/QuickDomReader.h"

namespace tessary::tools {
namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it lets callers use a value right after its check without an else branch.
[[noreturn]] void Fail(std::string_view source, const std::string& reason) {
    throw platform::FormatException(std::string(source) + ": " + reason);
}

// A number of the file as the grid holds it: a float. A number beyond the float range (or one the
// JSON reader took as infinite) is refused, since no level file could write it back.
float ReadNumber(const Json& value, std::string_view source, const std::string& what) {
    if (!value.is_number()) Fail(source, "\"" + what + "\" must be a number");
    const float number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) Fail(source, "\"" + what + "\" lies beyond the range of a float");
    return number;
}

// An absent key takes the fallback, but a present key of another type is refused, so null or 0
// does not pass for false.
bool ReadBool(const Json& document, const char* key, bool fallback, std::string_view source) {
    auto it = document.find(key);
    if (it == document.end()) return fallback;
    if (!it->is_boolean()) Fail(source, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// The text of a number the level file holds; a number no level file can hold is refused.
std::string NumberText(float value, const LevelGrid& grid, const char* what) {
    if (!std::isfinite(value))
        Fail(grid.name,
             std::string("the ") + what + " " + platform::FloatText(value) + " cannot be written to a level file");
    return platform::FloatText(value);
}

}  // namespace

// Row 0 of the grid is the last text. For the texts "S." and "#.", the '#' lands in column 0, row
// 0 and the start in column 0, row 1.
LevelGrid LevelFile::FromRows(const std::vector<std::string>& rows, float spacing, platform::Vector3 origin,
                              std::string_view sourceName) {
    if (rows.empty()) Fail(sourceName, "the grid has no rows");
    const size_t width = rows.front().size();
    if (width == 0) Fail(sourceName, "the grid's rows are empty");
    // The limit is checked while the sizes are still size_t, before they are narrowed to int
    // below.
    if (rows.size() > static_cast<size_t>(MAX_CELLS) || width > static_cast<size_t>(MAX_CELLS))
        Fail(sourceName, platform::Format("the grid is larger than {0} x {0} cells", MAX_CELLS));

    LevelGrid grid;
    grid.name = std::string(sourceName);
    grid.spacing = spacing;
    grid.origin = origin;
    grid.columns = static_cast<int>(width);
    grid.rows = static_cast<int>(rows.size());

    // The widths are compared before the tile loop, which indexes each text up to the width of the
    // first. The message counts rows from 1, starting at the top of the drawing.
    for (size_t line = 0; line < rows.size(); ++line)
        if (rows[line].size() != width)
            Fail(sourceName, platform::Format("row {0} has {1} cells, the first row has {2}", line + 1,
                                              rows[line].size(), width));

    int starts = 0;
    // Tiles in template order: from the origin's row upwards, i.e. from the last drawn row.
    for (int row = 0; row < grid.rows; ++row) {
        const std::string& line = rows[rows.size() - 1 - static_cast<size_t>(row)];
        for (int column = 0; column < grid.columns; ++column) {
            const char cell = line[static_cast<size_t>(column)];
            // A blank adds no tile, so the tile list can be shorter than columns x rows, and a
            // tile's index in it does not give its cell.
            if (cell == ' ') continue;
            if (cell != '.' && cell != '#' && cell != 'S')
                Fail(sourceName, platform::Format("unknown cell '{0}' in row {1}, column {2}", cell,
                                                  rows.size() - static_cast<size_t>(row), column + 1));
            GridTile tile;
            tile.column = column;
            tile.row = row;
            tile.position = grid.CellPosition(column, row);
            tile.isUntouchable = cell == '#';
            if (tile.isUntouchable) tile.position.y = origin.y + LevelGrid::RAISED_HEIGHT;
            if (cell == 'S') {
                ++starts;
                grid.start = grid.CellPosition(column, row);
            }
            grid.tiles.push_back(tile);
        }
    }
    // The count is judged after the loop so that the message can give the total. A second 'S' has
    // overwritten grid.start by then, but that grid is never returned.
    if (starts != 1) Fail(sourceName, platform::Format("the grid needs exactly one start 'S', found {0}", starts));
    // Runs once the tile list is complete; the loop itself leaves isEdgeBlock at its default of
    // false.
    grid.DeriveEdgeBlocks();
    return grid;
}

// Only "rows" is required. The other keys have defaults, but a key that is present with the wrong
// type is refused instead of falling back.
LevelGrid LevelFile::Parse(std::string_view text, std::string_view sourceName) {
    std::string error;
    std::optional<Json> read = platform::json::ReadDomQuickly(text, &error);
    if (!read) Fail(sourceName, "not valid JSON (" + error + ")");
    const Json& document = *read;
    if (!document.is_object()) Fail(sourceName, "a level file holds one JSON object");

    auto rowsIt = document.find("rows");
    if (rowsIt == document.end() || !rowsIt->is_array()) Fail(sourceName, "\"rows\" must be a list of texts");
    std::vector<std::string> rows;
    for (const Json& row : *rowsIt) {
        if (!row.is_string()) Fail(sourceName, "\"rows\" must be a list of texts");
        rows.push_back(row.get<std::string>());
    }

    float spacing = 0.5f;
    if (auto it = document.find("spacing"); it != document.end()) spacing = ReadNumber(*it, sourceName, "spacing");

    platform::Vector3 origin;
    if (auto it = document.find("origin"); it != document.end()) {
        if (!it->is_array() || it->size() != 3) Fail(sourceName, "\"origin\" must be a list of three numbers");
        origin = {ReadNumber((*it)[0], sourceName, "origin"), ReadNumber((*it)[1], sourceName, "origin"),
                  ReadNumber((*it)[2], sourceName, "origin")};
    }

    std::string name(sourceName);
    if (auto it = document.find("name"); it != document.end()) {
        if (!it->is_string()) Fail(sourceName, "\"name\" must be a text");
        name = it->get<std::string>();
    }

    // Errors in the drawing are reported under the source name; the level's own name replaces it
    // only afterwards.
    LevelGrid grid = FromRows(rows, spacing, origin, sourceName);
    grid.name = name;
    grid.generateRandomItems = ReadBool(document, "generateRandomItems", false, sourceName);
    grid.fitCameraHorizontally = ReadBool(document, "fitCameraHorizontally", true, sourceName);
    if (auto it = document.find("shortestSolution"); it != document.end()) {
        // The JSON library reads 3.0 as a floating-point number, so it is refused here even though
        // its value is whole.
        if (!it->is_number_integer() || it->get<long long>() < 0)
            Fail(sourceName, "\"shortestSolution\" must be a whole number of swipes");
        // The cap is applied to the long long before the cast, so the result fits an int:
        // 5000000000 becomes 1 << 30, which is 1073741824.
        grid.shortestSolution = static_cast<int>(std::min<long long>(it->get<long long>(), 1 << 30));
    }
    return grid;
}

LevelGrid LevelFile::Load(const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw platform::IoException("Cannot read level file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw platform::IoException("Cannot read level file " + path.string());
    // Parse errors carry the file name alone, whereas the exceptions above carry the path as
    // given.
    return Parse(text.str(), path.filename().string());
}

std::vector<std::string> LevelFile::Rows(const LevelGrid& grid) {
    // The texts start out blank, so a cell without a tile reads back as a gap. The clamp keeps a
    // negative size from turning into a huge size_t.
    std::vector<std::string> rows(static_cast<size_t>(std::max(grid.rows, 0)),
                                  std::string(static_cast<size_t>(std::max(grid.columns, 0)), ' '));
    // The start is drawn on one cell only: the first flat tile at the start's position. Tiles can
    // share a position (a spacing of 0, or an origin so far out that adding the spacing changes
    // nothing), and each would otherwise be drawn as a start.
    bool startDrawn = false;
    for (const GridTile& tile : grid.tiles) {
        // A tile outside the grid's rows and columns is passed over, since its cell would index
        // beyond the texts.
        if (tile.row < 0 || tile.row >= grid.rows || tile.column < 0 || tile.column >= grid.columns) continue;
        char cell = tile.isUntouchable ? '#' : '.';
        // The comparison is exact, so the start must hold the very same floats as the tile.
        // FromRows ensures this by taking both from CellPosition with the same column and row.
        // Height is not compared.
        if (!tile.isUntouchable && !startDrawn && tile.position.x == grid.start.x && tile.position.z == grid.start.z) {
            cell = 'S';
            startDrawn = true;
        }
        // Undoes the flip made by FromRows: with 3 rows, tile row 0 goes to text 2 and tile row 2
        // to text 0.
        rows[static_cast<size_t>(grid.rows - 1 - tile.row)][static_cast<size_t>(tile.column)] = cell;
    }
    return rows;
}

// Tile positions and edge flags are not written. Reading works positions out again from cell,
// spacing and origin, so a tile moved off its cell comes back on it.
std::string LevelFile::Write(const LevelGrid& grid) {
    // What the reader would refuse is refused here, before anything is written.
    if (grid.rows < 1 || grid.columns < 1 || grid.rows > MAX_CELLS || grid.columns > MAX_CELLS)
        Fail(grid.name, platform::Format("a level file holds 1 to {0} cells along each side, the grid has {1} x {2}",
                                         MAX_CELLS, grid.columns, grid.rows));
    const std::string spacing = NumberText(grid.spacing, grid, "spacing");
    const std::string origin = NumberText(grid.origin.x, grid, "origin") + ", " +
                               NumberText(grid.origin.y, grid, "origin") + ", " +
                               NumberText(grid.origin.z, grid, "origin");
    const std::vector<std::string> rows = Rows(grid);
    // Rows draws 'S' only on a flat tile whose x and z equal the start's, so a start on a raised
    // tile or between tiles leaves no 'S' to find.
    if (std::none_of(rows.begin(), rows.end(),
                     [](const std::string& row) { return row.find('S') != std::string::npos; }))
        Fail(grid.name, "the start is not on a flat tile, so the level file would have no start 'S'");
    if (grid.shortestSolution && *grid.shortestSolution < 0)
        Fail(grid.name, "the shortest solution is a negative number of swipes");

    // Dumping through the JSON library adds the quotes and escapes, so a name that contains a
    // quote or a backslash still gives valid JSON.
    auto quoted = [](const std::string& text) { return Json(text).dump(); };
    std::string out = "{\n";
    out += "  \"name\": " + quoted(grid.name) + ",\n";
    out += "  \"spacing\": " + spacing + ",\n";
    out += "  \"origin\": [" + origin + "],\n";
    out += std::string("  \"generateRandomItems\": ") + (grid.generateRandomItems ? "true" : "false") + ",\n";
    out += std::string("  \"fitCameraHorizontally\": ") + (grid.fitCameraHorizontally ? "true" : "false") + ",\n";
    // The key is left out when there is no value, which keeps an unset solution distinct from one
    // of 0 swipes.
    if (grid.shortestSolution) out += "  \"shortestSolution\": " + std::to_string(*grid.shortestSolution) + ",\n";
    out += "  \"rows\": [\n";
    // The last row gets no comma, because JSON does not allow one before the closing bracket.
    for (size_t i = 0; i < rows.size(); ++i)
        out += "    " + quoted(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

std::vector<std::filesystem::path> LevelFile::ListFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // With an error code passed in, a missing folder gives false instead of a filesystem
    // exception, so the caller sees an IoException.
    if (!std::filesystem::is_directory(folder, error))
        throw platform::IoException("Cannot read level folder " + folder.string());
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped; the
    // check after it then throws. Subfolders are not entered, and the extension must match in
    // case, so "a.JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // A file that fails this test is logged and skipped, so it does not keep the other
            // levels from being listed.
            if (platform::RealPathLiesInside(folder, entry.path()))
                files.push_back(entry.path());
            else
                platform::Log::Error("The level file " + entry.path().string() +
                                     " is left out: its real path lies outside the level folder");
        }
    if (error) throw platform::IoException("Cannot read level folder " + folder.string());
    // Directory iteration has no specified order, so sorting is what makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tessary::tools
