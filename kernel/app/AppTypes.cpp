#include "kernel/app/AppTypes.h"

#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/AppBoot.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/AppSceneBoot.h"
#include "kernel/app/BootConfig.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void RegisterAppTypes(platform::reflect::TypeRegistry& registry) {
    if (!registry.IsRegistered<BootConfig>())
        platform::json::RegisterRecord<BootConfig>(registry)
            .Base<platform::DataAsset>()
            .Field("buildNumber", &BootConfig::buildNumber);
    if (!registry.IsRegistered<ITimer>())
        registry.Register<ITimer>().Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    if (!registry.IsRegistered<CoroutineTimer>())
        registry.Register<CoroutineTimer>()
            .Base<BehaviourModule>()
            .Interface<ITimer>()
            .Mark(ModuleMarks::DefaultModule)
            .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
    if (!registry.IsRegistered<ICoroutineManager>())
        registry.Register<ICoroutineManager>().Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    if (!registry.IsRegistered<CoroutineManager>())
        registry.Register<CoroutineManager>()
            .Base<BehaviourModule>()
            .Interface<ICoroutineManager>()
            .Mark(ModuleMarks::DefaultModule)
            .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
    if (!registry.IsRegistered<AppBoot>())
        platform::json::RegisterRecord<AppBoot>(registry)
            .Base<platform::Component>()
            .Field("debugMode", &AppBoot::debugMode)
            .Field("onAppInitialized", &AppBoot::onAppInitialized,
                   LinkAddressCodec<GlobalEventLink>("Vantor.Core.GlobalEventLink"));
    if (!registry.IsRegistered<AppSceneBoot>()) platform::json::RegisterRecord<AppSceneBoot>(registry).Base<AppBoot>();
}

}  // namespace vantor::core
