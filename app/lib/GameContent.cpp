#include "app/lib/GameContent.h"

#include <filesystem>

#include "app/lib/LevelTemplates.h"
#include "game/boot/GameBootTypes.h"
#include "game/hud/GameWindowTypes.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/ShellTypes.h"
#include "kernel/ModuleAttributes.h"
#include "kernel/ModuleConfigLink.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/reflect/TypeRegistry.h"

namespace tessary::app {

namespace {

using qorvane::hypercasual::behaviours::ILevelTransition;

// The shell's level transition is a plain pointer to the component that implements it; in a
// template it is written and read as a reference to that component.
void WriteTransition(ILevelTransition* const& value, platform::json::Dom& out, platform::json::WriteContext& ctx) {
    platform::Ref<platform::Component> ref(dynamic_cast<platform::Component*>(value));
    platform::json::ValueCodec<platform::Ref<platform::Component>>::Write(ref, out, ctx);
}

bool ReadTransition(ILevelTransition*& value, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
    platform::Ref<platform::Component> ref;
    if (!platform::json::ValueCodec<platform::Ref<platform::Component>>::Read(ref, in, ctx)) return false;
    value = dynamic_cast<ILevelTransition*>(ref.Get());
    if (ref.Get() && !value) return ctx.Error("The referenced component is no level transition");
    return true;
}

}  // namespace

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
    using vantor::core::ModuleConfigLink;
    using vantor::core::ModuleMarks;
    platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default();
    // What scenes and templates are made of (cameras, meshes, colliders, the UI's own components).
    platform::RegisterRenderTypes(registry);
    platform::RegisterPhysicsTypes(registry);
    platform::ui::RegisterUiTypes(registry);
    qorvane::hypercasual::RegisterShellTypes(registry);
    tessary::core::RegisterPuzzleTypes(registry);
    qorvane::hypercasual::ui::RegisterGameWindowTypes(registry);
    qorvane::hypercasual::RegisterGameBootTypes(registry);

    // The shell's modules, for their manifests (kept as they are when their layer registers them).
    registry.Register<qorvane::core::IHyperCasualGame>().Interface<vantor::core::IModule>();
    platform::json::RegisterRecord<qorvane::hypercasual::HyperCasualGame>(registry)
        .Base<vantor::core::BehaviourModule>()
        .Interface<qorvane::core::IHyperCasualGame>()
        .Mark(ModuleMarks::Configurable, std::string(qorvane::hypercasual::HyperCasualConfig::kTypeName))
        .Field("levelTransition", &qorvane::hypercasual::HyperCasualGame::levelTransition, &WriteTransition,
               &ReadTransition);
    registry.Register<qorvane::core::IFundsCollector>().Interface<vantor::core::IModule>();
    registry.Register<qorvane::fundscollector::FundsCollector>()
        .Base<vantor::core::Module>()
        .Interface<qorvane::core::IFundsCollector>()
        .Mark(ModuleMarks::Configurable, std::string(qorvane::fundscollector::FundsCollectorConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>([](const std::shared_ptr<ModuleConfigLink>& config) {
            return std::make_shared<qorvane::fundscollector::FundsCollector>(config);
        });
}

}  // namespace tessary::app
