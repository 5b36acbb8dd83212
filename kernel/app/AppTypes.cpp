/*
 * Enters the boot configuration, the timer and coroutine manager with their interfaces, and the
 * boot components into the given registry, one DescribeRecord call per type.
 */
#include "kernel/app/AppTypes.h"

#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/AppSceneBoot.h"
#include "kernel/app/BootConfig.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "kernel/timer/ICoroutineManager.h"
#include "kernel/timer/ITimer.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

void RegisterAppTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<BootConfig>(registry);
    platform::json::DescribeRecord<ITimer>(registry);
    platform::json::DescribeRecord<CoroutineTimer>(registry);
    platform::json::DescribeRecord<ICoroutineManager>(registry);
    platform::json::DescribeRecord<CoroutineManager>(registry);
    // AppBoot comes before AppSceneBoot, whose Describe names it as its base.
    platform::json::DescribeRecord<AppBoot>(registry);
    platform::json::DescribeRecord<AppSceneBoot>(registry);
}

}  // namespace vantor::core
