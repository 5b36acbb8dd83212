/*
 * Marks the network manager interface as a built-in module and puts it in the core module group.
 */
#include "assets/net/INetworkManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void INetworkManager::Describe(platform::json::RecordBuilder<INetworkManager>& record) {
    record.Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
