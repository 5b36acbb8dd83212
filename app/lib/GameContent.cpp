/*
 * Builds the content catalog for a run and makes reduced copies of it. LoadGameCatalog reads the
 * folder, filters the module manifests if asked and then adds the level templates;
 * WithoutLevelShell works on a catalog that is already loaded. Both filters fill a new catalog
 * with the entries to keep.
 */
#include "app/lib/GameContent.h"

#include <filesystem>

#include "app/lib/LevelTemplates.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"

namespace tessary::app {

std::shared_ptr<platform::AssetCatalog> LoadGameCatalog(const std::string& contentFolder, bool withGameModules,
                                                        const std::filesystem::path& levelCheckCache) {
    const std::string folder = contentFolder.empty() ? platform::AssetSystem::DefaultContentFolder() : contentFolder;
    try {
        std::shared_ptr<platform::AssetCatalog> catalog = platform::AssetCatalog::Load(folder);
        if (!withGameModules) {
            // The new catalog starts from the folder alone, so the first scene and the two labels
            // are carried over by hand.
            auto without = std::make_shared<platform::AssetCatalog>(folder);
            without->SetFirstScene(catalog->firstScene());
            for (const char* label : {"Module", "Prewarm"}) without->DeclareLabel(label);
            // An entry is dropped only if it has the Module label and its file path begins with
            // "game/"; one condition alone keeps it.
            for (const platform::AssetEntry& entry : catalog->entries())
                if (!(entry.HasLabel("Module") && entry.file.rfind("game/", 0) == 0)) without->Add(entry);
            catalog = without;
        }
        AddLevelTemplates(*catalog, std::filesystem::path(folder) / "levels", {}, levelCheckCache);
        return catalog;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("The content catalog of '") + folder + "' cannot be read: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<platform::AssetCatalog> WithoutLevelShell(std::shared_ptr<platform::AssetCatalog> catalog) {
    // A null catalog is passed straight back, so the result of a failed load can be given here
    // unchecked.
    if (!catalog || !catalog->Find(LevelShellManifestAddress)) return catalog;
    auto without = std::make_shared<platform::AssetCatalog>(catalog->contentFolder());
    without->SetFirstScene(catalog->firstScene());
    for (const char* label : {"Module", "Prewarm"}) without->DeclareLabel(label);
    for (const platform::AssetEntry& entry : catalog->entries())
        if (entry.address != LevelShellManifestAddress) without->Add(entry);
    return without;
}

}  // namespace tessary::app
