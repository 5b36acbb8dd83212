/*
 * Fills the type registry with the kernel's own types. Records get their base and saved fields;
 * module types get the interfaces and marks that later code reads from their entries. The asset
 * types go in before the records that build on DataAsset.
 */
#include "kernel/KernelTypes.h"

#include "kernel/BehaviourModule.h"
#include "kernel/Clock.h"
#include "kernel/ModuleAttributes.h"
#include "kernel/EventArguments.h"
#include "kernel/GlobalEvent.h"
#include "kernel/GlobalPromise.h"
#include "kernel/LinkAddressCodec.h"
#include "kernel/Module.h"
#include "kernel/ModuleConfig.h"
#include "platform/assets/AssetTypes.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeBuilder.h"

namespace vantor::core {

void RegisterKernelTypes(platform::reflect::TypeRegistry& registry) {
    platform::RegisterAssetTypes(registry);
    platform::json::RegisterRecord<ModuleConfig>(registry)
        .Base<platform::DataAsset>()
        .Field("enableDebugLog", &ModuleConfig::enableDebugLog);
    platform::json::RegisterRecord<EventArguments>(registry).Base<platform::DataAsset>();
    // The default arguments are saved as a link, so the field needs a codec that writes an address
    // and not the argument object itself.
    platform::json::RegisterRecord<GlobalEvent>(registry)
        .Base<platform::DataAsset>()
        .Field("defaultArguments", &GlobalEvent::defaultArguments,
               LinkAddressCodec<EventArgumentsLink>(EventArgumentsLink::kAssetLinkType));
    platform::json::RegisterRecord<GlobalPromise>(registry).Base<platform::DataAsset>();
    // The module contract and its bases: module classes register with .Base<Module>() or
    // .Base<BehaviourModule>() and .Interface<their service interface>().
    registry.Register<IModule>();
    // These two serve as bases for other entries, so the registry has no factory to make one
    // directly.
    registry.Register<Module>().Interface<IModule>().NoFactory();
    registry.Register<BehaviourModule>().Interface<IModule>().NoFactory();
    registry.Register<IClock>().Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    // The built-in and group marks belong to the interface, while these two marks belong to this
    // one implementation.
    registry.Register<Clock>()
        .Base<BehaviourModule>()
        .Interface<IClock>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
