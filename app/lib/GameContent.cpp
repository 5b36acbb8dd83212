#include "app/lib/GameContent.h"

#include <filesystem>

#include "app/lib/LevelTemplates.h"
#include "game/boot/GameBootTypes.h"
#include "game/hud/GameWindowTypes.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/shell/ShellTypes.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/reflect/TypeRegistry.h"

namespace tessary::app {

std::shared_ptr<platform::AssetCatalog> LoadGameCatalog(const std::string& contentFolder, bool withGameModules) {
    const std::string folder = contentFolder.empty() ? platform::AssetSystem::DefaultContentFolder() : contentFolder;
    try {
        std::shared_ptr<platform::AssetCatalog> catalog = platform::AssetCatalog::Load(folder);
        if (!withGameModules) {
            auto without = std::make_shared<platform::AssetCatalog>(folder);
            without->SetFirstScene(catalog->firstScene());
            for (const char* label : {"Module", "Prewarm"}) without->DeclareLabel(label);
            for (const platform::AssetEntry& entry : catalog->entries())
                if (!(entry.HasLabel("Module") && entry.file.rfind("game/", 0) == 0)) without->Add(entry);
            catalog = without;
        }
        AddLevelTemplates(*catalog, std::filesystem::path(folder) / "levels");
        return catalog;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("The content catalog of '") + folder + "' cannot be read: " + e.what());
        return nullptr;
    }
}

void RegisterGameTypes() {
    platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default();
    // What scenes and templates are made of (cameras, meshes, colliders, the UI's own components).
    platform::RegisterRenderTypes(registry);
    platform::RegisterPhysicsTypes(registry);
    platform::ui::RegisterUiTypes(registry);
    qorvane::hypercasual::RegisterShellTypes(registry);
    tessary::core::RegisterPuzzleTypes(registry);
    qorvane::hypercasual::ui::RegisterGameWindowTypes(registry);
    qorvane::hypercasual::RegisterGameBootTypes(registry);
}

}  // namespace tessary::app
