/*
 * Fills a type registry with the kernel's data-asset classes, the module contract with its two
 * bases, and the clock with its interface. IModule is registered directly, while the other classes
 * go through DescribeRecord.
 */
#include "kernel/modules/KernelTypes.h"

#include "kernel/modules/BehaviourModule.h"
#include "kernel/time/Clock.h"
#include "kernel/signals/EventArguments.h"
#include "kernel/signals/GlobalEvent.h"
#include "kernel/promises/GlobalPromise.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/time/IClock.h"
#include "platform/json/RecordDescription.h"
#include "platform/reflect/TypeBuilder.h"

namespace vantor::core {

void RegisterKernelTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<ModuleConfig>(registry);
    platform::json::DescribeRecord<EventArguments>(registry);
    platform::json::DescribeRecord<GlobalEvent>(registry);
    platform::json::DescribeRecord<GlobalPromise>(registry);
    // The module contract and its bases: module classes register with .Base<Module>() or
    // .Base<BehaviourModule>() and .Interface<their service interface>().
    registry.Register<IModule>();
    // Both bases list IModule as an interface in their Describe functions; the contract is already
    // registered by this point.
    platform::json::DescribeRecord<Module>(registry);
    platform::json::DescribeRecord<BehaviourModule>(registry);
    platform::json::DescribeRecord<IClock>(registry);
    platform::json::DescribeRecord<Clock>(registry);
}

}  // namespace vantor::core
