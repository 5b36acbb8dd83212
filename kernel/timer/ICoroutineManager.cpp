/*
 * Describes the routine manager interface to the type registry as a built-in module interface in
 * the core module group.
 */
#include "kernel/timer/ICoroutineManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ICoroutineManager::Describe(platform::json::RecordBuilder<ICoroutineManager>& record) {
    record.Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
