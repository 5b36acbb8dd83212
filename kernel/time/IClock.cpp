/*
 * Registers the clock interface as a built-in module of the core group, with IModule as its base
 * interface.
 */
#include "kernel/time/IClock.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IClock::Describe(platform::json::RecordBuilder<IClock>& record) {
    record.Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
