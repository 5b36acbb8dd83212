/*
 * Describes IViewFactory to the type registry as a built-in module interface based on IModule, in
 * the group kCoreModuleGroup.
 */
#include "assets/views/IViewFactory.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IViewFactory::Describe(platform::json::RecordBuilder<IViewFactory>& record) {
    record.Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
}

}  // namespace vantor::core
