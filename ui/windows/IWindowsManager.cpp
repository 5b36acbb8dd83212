#include "ui/windows/IWindowsManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IWindowsManager::Describe(platform::json::RecordBuilder<IWindowsManager>& record) {
    record.Interface<IModule>().Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
