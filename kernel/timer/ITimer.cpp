/*
 * Describes the timer interface to the type registry as a built-in module interface in the core
 * module group.
 */
#include "kernel/timer/ITimer.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ITimer::Describe(platform::json::RecordBuilder<ITimer>& record) {
    record.Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
