/*
 * Registers the interface as a built-in module and places it in the core module group for the type
 * registry.
 */
#include "assets/localization/ILocalizationManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ILocalizationManager::Describe(platform::json::RecordBuilder<ILocalizationManager>& record) {
    record.Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
