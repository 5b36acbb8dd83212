/*
 * Turns level files into catalog entries whose object trees are built on demand. AddLevelTemplates
 * reads, parses and checks each file, then stores the grid in a closure; when that closure is
 * called, LevelTemplateDocument assembles the tree, using Tile for the grid's cells and Cube for
 * the visible parts. Parts of a tree refer to each other through "$ref" ids, so an id and its
 * references must change together.
 */
#include "app/lib/LevelTemplates.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/lib/LevelCheckCache.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"

namespace tessary::app {

namespace {

using Json = platform::json::Dom;

Json Vec(platform::Vector3 v) { return Json::array({v.x, v.y, v.z}); }
Json Col(platform::Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json PathOf(const std::string& address) { return Json{{"Path", address}}; }

// Gives the two components of a coloured cube, the mesh and its renderer. Tile appends its block
// to this array, while the marker uses it as it is.
Json Cube(const std::string& material, platform::Color color) {
    return Json::array({
        Json{{"type", "Platform.MeshFilter"}, {"fields", {{"mesh", "Cube"}}}},
        Json{{"type", "Platform.MeshRenderer"}, {"fields", {{"material", {{"name", material}, {"color", Col(color)}}}}}},
    });
}

// A tile carries its cube on its own object (the renderer whose colour the piece sets), so the cube's
// size is the tile's scale; the marker's transform is relative to that scale.
Json Tile(const tools::GridTile& tile, size_t index, const LevelTemplateStyle& style) {
    // The tile's index keeps this id distinct within the document, so each block refers to its own
    // marker.
    const std::string markerId = "content-" + std::to_string(index);
    const float height = tile.isUntouchable ? style.raisedHeight : style.flatHeight;
    Json components = Cube(tile.isUntouchable ? "Raised" : "Flat", tile.isUntouchable ? style.raisedColor : style.flatColor);
    Json block = {{"isUntouchable", tile.isUntouchable}, {"isEdgeBlock", tile.isEdgeBlock}, {"hasContent", false}};
    // Only a flat tile refers to a marker, under the same condition that creates the child below;
    // if the two drifted apart, the reference would have no target.
    if (!tile.isUntouchable) block["content"] = {{"$ref", markerId}};
    components.push_back(Json{{"type", "Tessary.Core.Block"}, {"fields", block}});
    Json node = {{"name", "Tile " + std::to_string(tile.column) + "," + std::to_string(tile.row)},
                 {"tag", "Tile"},
                 {"transform",
                  {{"position", Vec(tile.position)}, {"scale", Json::array({style.tileWidth, height, style.tileWidth})}}},
                 {"components", components}};
    Json children = Json::array();
    // The child's numbers are multiplied by the tile's scale. With the default style, the offset
    // 0.6 becomes 0.6 * 0.2 = 0.12 above the tile's centre, and the scale becomes 0.184 x 0.04 x
    // 0.184.
    if (!tile.isUntouchable)
        children.push_back(Json{{"id", markerId},
                                {"name", "Content"},
                                {"active", false},
                                {"transform",
                                 {{"position", Json::array({0.0f, 0.6f, 0.0f})},
                                  {"scale", Json::array({0.4f, 0.2f, 0.4f})}}},
                                {"components", Cube("Gift", style.markerColor)}});
    node["children"] = children;
    return node;
}

// Reads in binary mode because the cache key is made from this text and must stand for the file's
// exact bytes. A failure throws, and the caller's catch then leaves out this one level.
std::string ReadLevelFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw platform::IoException("Cannot read level file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw platform::IoException("Cannot read level file " + path.string());
    return text.str();
}

}  // namespace

platform::json::Dom LevelTemplateDocument(const tools::LevelGrid& grid, const LevelTemplateStyle& style) {
    Json tiles = Json::array();
    // The position in grid.tiles is passed on as the index, so the markers are numbered in the
    // same order as the tiles.
    for (size_t i = 0; i < grid.tiles.size(); ++i) tiles.push_back(Tile(grid.tiles[i], i, style));

    // The references "skin-owner" and "confetti" name components, not the objects that carry them,
    // whose ids are "start" and "confetti-object".
    Json level = {
        {"configLink", PathOf(style.configAddress)},
        {"fitCameraHorizontally", grid.fitCameraHorizontally},
        {"skinOwnerBehaviour", {{"$ref", "skin-owner"}}},
        {"minPos", Vec(grid.MinPos())},
        {"maxPos", Vec(grid.MaxPos())},
        {"generateRandomItems", grid.generateRandomItems},
        {"xBlocks", grid.columns},
        {"yBlocks", grid.rows},
        {"confetti", Json::array({Json{{"$ref", "confetti"}}})},
    };
    Json start = {{"id", "start"},
                  {"name", "Start"},
                  {"transform", {{"position", Vec(grid.start)}}},
                  {"components",
                   Json::array({Json{{"type", "Tessary.Core.CustomSkinOwnerBehaviour"},
                                     {"id", "skin-owner"},
                                     {"fields", {{"skinOwner", PathOf(style.skinOwnerAddress)}}}}})}};
    // Confetti over the grid's middle, played when the level is completed.
    const platform::Vector3 middle = (grid.MinPos() + grid.MaxPos()) * 0.5f;
    // Nothing is emitted until the system is played, as playOnAwake is false. The rate is 0, so
    // all particles come from the one burst of 80 at time 0, which stays under the limit of 120.
    Json confetti = {{"id", "confetti-object"},
                     {"name", "Confetti"},
                     {"transform", {{"position", Json::array({middle.x, 1.0f, middle.z})}}},
                     {"components",
                      Json::array({Json{{"type", "Platform.ParticleSystem"},
                                        {"id", "confetti"},
                                        {"fields",
                                         {{"duration", 1.0f},
                                          {"loop", false},
                                          {"playOnAwake", false},
                                          {"startLifetime", 1.2f},
                                          {"startSpeed", 4.0f},
                                          {"startSize", 0.12f},
                                          {"startColor", Col({1.0f, 0.75f, 0.3f, 1})},
                                          {"gravityModifier", 1.0f},
                                          {"maxParticles", 120},
                                          {"rateOverTime", 0},
                                          {"bursts", Json::array({Json{{"time", 0}, {"count", 80}}})},
                                          {"shapeAngle", 35},
                                          {"randomSeed", 7}}}}})}};
    Json root = {{"id", "root"},
                 {"name", grid.name},
                 {"components", Json::array({Json{{"type", "Tessary.Core.Level"}, {"fields", level}}})},
                 {"children", Json::array({start, confetti, Json{{"name", "Tiles"}, {"children", tiles}}})}};
    return root;
}

std::string LevelTemplateJson(const tools::LevelGrid& grid, const LevelTemplateStyle& style) {
    return LevelTemplateDocument(grid, style).dump(1);
}

std::vector<std::string> AddLevelTemplates(platform::AssetCatalog& catalog, const std::filesystem::path& levelsFolder,
                                           const LevelTemplateStyle& style,
                                           const std::filesystem::path& checkCacheFile) {
    std::vector<std::string> added;
    std::error_code ec;
    // A missing folder gives an empty list without an error, and the cache file is neither read
    // nor written.
    if (!std::filesystem::is_directory(levelsFolder, ec)) return added;
    std::optional<LevelCheckCache> checked;
    if (!checkCacheFile.empty()) checked.emplace(checkCacheFile);
    for (const std::filesystem::path& file : tools::LevelFile::ListFolder(levelsFolder)) {
        // The try stands inside the loop so that one unreadable or malformed file costs only its
        // own level.
        try {
            const std::string text = ReadLevelFile(file);
            // Files with a known key are parsed too, because the entry needs the grid; the cache
            // saves only the structural checks.
            tools::LevelGrid grid = tools::LevelFile::Parse(text, file.filename().string());
            // A level the slide rules cannot play (or the solver could not handle) would leave the
            // player stuck: it is not offered. The checks depend on the file's bytes alone, so bytes
            // that passed once pass again.
            const std::string key = checked ? LevelCheckCache::KeyOf(text) : std::string();
            // Asking also marks a found key as used, which keeps it in the file at the next save.
            const bool known = checked && checked->Passed(key);
            const tools::ValidationReport report =
                known ? tools::ValidationReport{} : tools::LevelValidator::CheckStructure(grid);
            // Adding a known key again changes nothing, as the keys form a set. A failed level is
            // not added and so is checked again at the next start.
            if (checked && report.Ok()) checked->AddPassed(key);
            if (!report.Ok()) {
                std::string reason = report.errors.front();
                // With three errors the log shows the first one followed by "(and 2 more faults)".
                if (report.errors.size() > 1)
                    reason += " (and " + std::to_string(report.errors.size() - 1) + " more faults)";
                platform::Log::Error("The level " + file.string() + " is left out: " + reason);
                continue;
            }
            platform::AssetEntry entry;
            entry.address = LevelTemplatePrefix + file.stem().string();
            entry.kind = platform::AssetKind::Template;
            entry.file = "levels/" + file.filename().string();
            // The document is made when the level is loaded, from the grid read here: a start
            // makes none, and no level's text is held.
            entry.document = [grid = std::make_shared<const tools::LevelGrid>(std::move(grid)), style] {
                return LevelTemplateDocument(*grid, style);
            };
            catalog.Add(std::move(entry));
            // The address is built again from the file name because the entry was moved away on
            // the line before.
            added.push_back(LevelTemplatePrefix + file.stem().string());
        } catch (const std::exception& e) {
            platform::Log::Error("The level " + file.string() + " is left out: " + e.what());
        }
    }
    // Saving waits until every file has been seen, so that used_ is complete. The result can be
    // ignored: Save logs its own failure, and the templates are already in the catalog.
    if (checked) checked->Save();
    return added;
}

}  // namespace tessary::app
