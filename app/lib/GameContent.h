#pragma once
// What the game adds to a run of `tessary` before the App starts:
//
//   LoadGameCatalog   the content catalog of a folder plus the level templates made from its
//                     levels/ files (LevelTemplates.h); null, with the error logged, when the
//                     catalog cannot be read (the asset system then reports it at its first load)
//
// The game's types are registered by the game layer's entry (game/boot/GameLayer.h).
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class AssetCatalog;
}

namespace tessary::app {

// `withGameModules` false leaves out the game's own module manifests (those under game/ of the
// content folder): the framework runs without the level shell (the demo scene). With a
// `levelCheckCache` (a file in the data folder, LevelCheckCache.h), level files that passed their checks
// at an earlier start are not checked again.
std::shared_ptr<platform::AssetCatalog> LoadGameCatalog(const std::string& contentFolder, bool withGameModules = true,
                                                        const std::filesystem::path& levelCheckCache = {});

// The example screen (`tessary --scene Scenes/Example`): the game's services without its level shell.
inline constexpr const char* ExampleSceneAddress = "Scenes/Example";
inline constexpr const char* LevelShellManifestAddress = "Modules/HyperCasualGameManifest";
// `catalog` without the level shell's manifest (a copy; the same catalog when it lists none).
std::shared_ptr<platform::AssetCatalog> WithoutLevelShell(std::shared_ptr<platform::AssetCatalog> catalog);

}  // namespace tessary::app
