/*
 * Registers the windows module's interface under the core module group and settles which manager a
 * caller gets, asking the app only when no preferred one is given.
 */
#include "ui/windows/IWindowsManager.h"

#include "kernel/app/App.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IWindowsManager::Describe(platform::json::RecordBuilder<IWindowsManager>& record) {
    record.Interface<IModule>().Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

IWindowsManager* IWindowsManager::OrAppWindows(IWindowsManager* preferred) {
    if (preferred) return preferred;
    App* app = App::Core();
    return app ? app->Windows<IWindowsManager>() : nullptr;
}

}  // namespace vantor::core
