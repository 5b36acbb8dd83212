/*
 * Describes the save interface to the type registry as a built-in module belonging to the core
 * module group.
 */
#include "assets/save/ISaveStorage.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ISaveStorage::Describe(platform::json::RecordBuilder<ISaveStorage>& record) {
    record.Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
