#include "assets/boot/AssetsLayer.h"

#include "assets/boot/ModuleDescriptorTypes.h"
#include "assets/cache/AssetCache.h"
#include "assets/links/AudioClipLink.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkTypes.h"
#include "assets/localization/LocalizationManager.h"
#include "assets/localization/LocalizationTypes.h"
#include "assets/misc/MiscTypes.h"
#include "assets/net/NetworkManager.h"
#include "assets/save/SaveItemsContainer.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/sound/ISoundManager.h"
#include "assets/sound/SoundTypes.h"
#include "assets/tools/PhaseLoop.h"
#include "assets/tools/Route.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "assets/views/ViewPools.h"
#include "assets/views/ViewTypes.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/app/App.h"
#include "kernel/app/BootConfig.h"
#include "platform/assets/ObjectTemplate.h"

namespace vantor::core {

namespace {

void RegisterBuiltInModules(platform::reflect::TypeRegistry& registry) {
    if (!registry.IsRegistered<ISaveStorage>())
        registry.Register<ISaveStorage>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    if (!registry.IsRegistered<SaveStorageManager>())
        registry.Register<SaveStorageManager>()
            .Base<Module>()
            .Interface<ISaveStorage>()
            .Mark(ModuleMarks::DefaultModule);
    if (!registry.IsRegistered<INetworkManager>())
        registry.Register<INetworkManager>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    if (!registry.IsRegistered<NetworkManager>())
        registry.Register<NetworkManager>().Base<Module>().Interface<INetworkManager>().Mark(ModuleMarks::DefaultModule);
    if (!registry.IsRegistered<ILocalizationManager>())
        registry.Register<ILocalizationManager>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    if (!registry.IsRegistered<LocalizationManager>())
        registry.Register<LocalizationManager>()
            .Base<Module>()
            .Interface<ILocalizationManager>()
            .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
                [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<LocalizationManager>(link); })
            .Mark(ModuleMarks::Configurable, std::string(LocalizationConfig::kTypeName))
            .Mark(ModuleMarks::DefaultModule)
            .Mark(DependsOnModules::Key, DependsOnModules::Of<ISaveStorage, INetworkManager>());
}

}  // namespace

void RegisterAssetsLayer(platform::reflect::TypeRegistry& registry) {
    RegisterModuleDescriptorTypes(registry);
    RegisterSaveFormat(registry);
    RegisterLinkTypes(registry);
    RegisterViewTypes(registry);
    RegisterLocalizationTypes(registry);
    vantor::sound::RegisterSoundTypes(registry);
    RegisterMiscTypes(registry);
    RegisterBuiltInModules(registry);
    platform::json::RegisterRecord<Route>(registry).Base<platform::Component>().Field("points", &Route::points);
    registry.RegisterGenericDefinition(PhaseLoop<int32_t>::kGenericName, "Vantor.Core", 1);
    registry.Register<PhaseLoop<int32_t>>().ClosedOver<int32_t>(std::string(PhaseLoop<int32_t>::kGenericName));
}

void AttachAssetsLayer(platform::AssetSystem& /*assets*/) {
    AppEnvironment& environment = App::Environment();
    environment.preloadAll = [](const std::string& label) { return AssetCache::PreloadAll(label); };
    environment.disposeAssetCache = [] { AssetCache::Dispose(); };
    environment.disposeAllPools = [] { ViewPools::DisposeAll(); };
    environment.loadBootConfig = [] { return AssetCache::LoadSingletonAsset<BootConfig>(); };
    environment.preloadedTemplates = [] {
        std::vector<std::shared_ptr<platform::ObjectTemplate>> templates;
        for (const auto& asset : AssetCache::GetPreloadedAssets())
            if (auto objectTemplate = std::dynamic_pointer_cast<platform::ObjectTemplate>(asset))
                templates.push_back(std::move(objectTemplate));
        return templates;
    };
    LinkServices::SetStorageProvider([]() -> ISaveStorage* {
        App* app = App::Core();
        return app ? app->Storage() : nullptr;
    });
    AudioClipLink::SetPlayerLookup([]() -> std::shared_ptr<IClipPlayer> {
        App* app = App::Core();
        if (!app) return nullptr;
        return std::dynamic_pointer_cast<IClipPlayer>(app->GetModule<vantor::sound::ISoundManager>());
    });
}

}  // namespace vantor::core
