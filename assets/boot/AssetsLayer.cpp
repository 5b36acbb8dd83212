/*
 * Joins the asset layer to the type registry and to the App. Registration describes the layer's
 * types so that content can name them. Attaching only stores callbacks, in the App's environment
 * and in the link classes, and loads nothing itself; the work happens when a callback is invoked.
 * The callbacks capture nothing and reach the cache, the pools and the App through static access.
 */
#include "assets/boot/AssetsLayer.h"

#include "assets/boot/ModuleDescriptorTypes.h"
#include "assets/cache/AssetCache.h"
#include "assets/links/AudioClipLink.h"
#include "assets/links/LinkServices.h"
#include "assets/links/LinkTypes.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/localization/LocalizationManager.h"
#include "assets/localization/LocalizationTypes.h"
#include "assets/misc/MiscTypes.h"
#include "assets/net/INetworkManager.h"
#include "assets/net/NetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "assets/save/SaveItemsContainer.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/sound/ISoundManager.h"
#include "assets/sound/SoundTypes.h"
#include "assets/tools/PhaseLoop.h"
#include "assets/tools/Route.h"
#include "assets/views/ViewPools.h"
#include "assets/views/ViewTypes.h"
#include "kernel/app/App.h"
#include "kernel/app/BootConfig.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

namespace {

// Interfaces are described as well as their implementations, because a module manifest names both
// and names resolve only to registered types.
void RegisterBuiltInModules(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<ISaveStorage>(registry);
    platform::json::DescribeRecord<SaveStorageManager>(registry);
    platform::json::DescribeRecord<INetworkManager>(registry);
    platform::json::DescribeRecord<NetworkManager>(registry);
    platform::json::DescribeRecord<ILocalizationManager>(registry);
    platform::json::DescribeRecord<LocalizationManager>(registry);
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
    platform::json::DescribeRecord<Route>(registry);
    // The generic is registered under its open name with one type parameter, then its int32_t form
    // is tied to that same name. Another element type would need a closed registration of its own.
    registry.RegisterGenericDefinition(PhaseLoop<int32_t>::kGenericName, "Vantor.Core", 1);
    registry.Register<PhaseLoop<int32_t>>().ClosedOver<int32_t>(std::string(PhaseLoop<int32_t>::kGenericName));
}

void AttachAssetsLayer(platform::AssetSystem& /*assets*/) {
    AppEnvironment& environment = App::Environment();
    environment.preloadAll = [](const std::string& label) { return AssetCache::PreloadAll(label); };
    environment.disposeAssetCache = [] { AssetCache::Dispose(); };
    environment.disposeAllPools = [] { ViewPools::DisposeAll(); };
    environment.loadBootConfig = [] { return AssetCache::LoadSingletonAsset<BootConfig>(); };
    // Picks out the preloaded assets that are object templates, in the cache's order. Other assets
    // fail the cast and are skipped, and the returned pointers share ownership with the cache.
    environment.preloadedTemplates = [] {
        std::vector<std::shared_ptr<platform::ObjectTemplate>> templates;
        for (const auto& asset : AssetCache::GetPreloadedAssets())
            if (auto objectTemplate = std::dynamic_pointer_cast<platform::ObjectTemplate>(asset))
                templates.push_back(std::move(objectTemplate));
        return templates;
    };
    // The App is looked up on each call rather than captured, so links can exist before it is
    // created or after it is gone; they get null then.
    LinkServices::SetStorageProvider([]() -> ISaveStorage* {
        App* app = App::Core();
        return app ? app->Storage() : nullptr;
    });
    AudioClipLink::SetPlayerLookup([]() -> std::shared_ptr<IClipPlayer> {
        App* app = App::Core();
        if (!app) return nullptr;
        // The sound module is asked for by its service interface, then cast to the narrower player
        // interface. The result is null if there is no such module or if it does not implement
        // IClipPlayer.
        return std::dynamic_pointer_cast<IClipPlayer>(app->GetModule<vantor::sound::ISoundManager>());
    });
}

}  // namespace vantor::core
