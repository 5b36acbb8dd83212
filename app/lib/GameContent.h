#pragma once
// What the game adds to a run of `tessary` before the App starts:
//
//   LoadGameCatalog   the content catalog of a folder plus the level templates made from its
//                     levels/ files (LevelTemplates.h); null, with the error logged, when the
//                     catalog cannot be read (the asset system then reports it at its first load)
//   RegisterGameTypes every type the game's content names: the level shell (with its loop
//                     handlers and decor), the puzzle, the HUD and windows, the boot; and the
//                     shell's two modules (the game-shell module, the funds collector) with their
//                     service interfaces, so that their manifests can create them. Call it after
//                     the other layers' registrations (a type registered twice keeps its first
//                     registration).
#include <memory>
#include <string>

namespace platform {
class AssetCatalog;
}

namespace tessary::app {

// `withGameModules` false leaves out the game's own module manifests (those under game/ of the
// content folder): the framework runs without the level shell (the demo scene).
std::shared_ptr<platform::AssetCatalog> LoadGameCatalog(const std::string& contentFolder, bool withGameModules = true);

void RegisterGameTypes();

}  // namespace tessary::app
