#pragma once
// The level templates of the game, made from the level files of content/levels: each file
// "levels/<stem>.json" becomes the object template "Levels/<stem>". The files are read when the
// catalog is read; a level's template document is made (in memory, never written anywhere) only
// when that level is loaded, so that the drawn rows stay the only source of a level.
//
// A level template is one object tree:
//
//   "Level 7"                  Tessary.Core.Level (config link, camera fit, grid corners and size,
//   |                          gift flag, the skin owner behaviour on "Start")
//   +- "Start"                 at the start tile: Tessary.Core.CustomSkinOwnerBehaviour (the piece's
//   |                          skin owner); the level spawns the piece here
//   +- "Confetti"              a particle burst over the grid's middle, played at completion
//   +- "Tiles"
//      +- "Tile 3,1" ...       one per tile, row by row from the origin's row, at its exact world
//         |                    position (every parent at the origin): a cube, Tessary.Core.Block
//         +- "Content"         the gift marker, authored hidden
//
// Transforms above the tiles are identities, so a tile's world position is its local one, exactly.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/Dom.h"
#include "platform/math/Color.h"
#include "tools/levels/LevelGrid.h"

namespace platform {
class AssetCatalog;
}

namespace tessary::app {

struct LevelTemplateStyle {
    std::string configAddress = "Configs/LevelConfig";
    std::string skinOwnerAddress = "Skins/Owners/Piece";
    platform::Color flatColor{0.93f, 0.93f, 0.95f, 1};
    platform::Color raisedColor{0.36f, 0.4f, 0.58f, 1};
    platform::Color markerColor{1.0f, 0.8f, 0.2f, 1};
    // Tile cubes are a little narrower than the spacing so that the grid's lines show.
    float tileWidth = 0.46f;
    float flatHeight = 0.2f;
    float raisedHeight = 0.45f;
};

// Address prefix of the generated templates.
inline constexpr const char* LevelTemplatePrefix = "Levels/";

// The template document of one level grid, and the same as JSON text.
platform::json::Dom LevelTemplateDocument(const tools::LevelGrid& grid, const LevelTemplateStyle& style = {});
std::string LevelTemplateJson(const tools::LevelGrid& grid, const LevelTemplateStyle& style = {});

// Adds one template entry per level file of `levelsFolder` (sorted by name, the play order) to the
// catalog, each under LevelTemplatePrefix + the file's stem, with a document maker (AssetEntry::
// document) holding the file's grid. A file that cannot be read, is not a
// valid level or fails the validator's structural checks (LevelValidator::CheckStructure: spacing,
// coordinates, the start, the solver's flat-tile limit, reachable tiles; not the solver) is logged as
// an error naming the file and the first rule it breaks, and left out. Returns the addresses added,
// in order. With a `checkCacheFile` (LevelCheckCache.h), a file whose bytes passed the checks before is
// not checked again, and the files that pass are recorded there.
std::vector<std::string> AddLevelTemplates(platform::AssetCatalog& catalog, const std::filesystem::path& levelsFolder,
                                           const LevelTemplateStyle& style = {},
                                           const std::filesystem::path& checkCacheFile = {});

}  // namespace tessary::app
