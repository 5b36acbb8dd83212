#include "kernel/modules/KernelTypes.h"

#include "kernel/modules/BehaviourModule.h"
#include "kernel/time/Clock.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/signals/EventArguments.h"
#include "kernel/signals/GlobalEvent.h"
#include "kernel/promises/GlobalPromise.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeBuilder.h"

namespace vantor::core {

void RegisterKernelTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::RegisterRecord<ModuleConfig>(registry).Base<platform::DataAsset>().Field(
        "enableDebugLog", &ModuleConfig::enableDebugLog);
    platform::json::RegisterRecord<EventArguments>(registry).Base<platform::DataAsset>();
    platform::json::RegisterRecord<GlobalEvent>(registry).Base<platform::DataAsset>().Field(
        "defaultArguments", &GlobalEvent::defaultArguments,
        LinkAddressCodec<EventArgumentsLink>(EventArgumentsLink::kAssetLinkType));
    platform::json::RegisterRecord<GlobalPromise>(registry).Base<platform::DataAsset>();
    // The module contract and its bases: module classes register with .Base<Module>() or
    // .Base<BehaviourModule>() and .Interface<their service interface>().
    registry.Register<IModule>();
    registry.Register<Module>().Interface<IModule>().NoFactory();
    registry.Register<BehaviourModule>().Interface<IModule>().NoFactory();
    registry.Register<IClock>()
        .Interface<IModule>()
        .Mark(ModuleMarks::BuiltInModule)
        .Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    registry.Register<Clock>()
        .Base<BehaviourModule>()
        .Interface<IClock>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
