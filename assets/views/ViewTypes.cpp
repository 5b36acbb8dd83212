#include "assets/views/ViewTypes.h"

#include "assets/views/ViewFactory.h"
#include "kernel/modules/ModuleAttributes.h"

namespace vantor::core {

void RegisterViewTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<ViewFactory>()) return;
    registry.Register<IView>();
    registry.Register<IViewFactory>().Interface<IModule>().Mark(ModuleMarks::BuiltInModule).Mark(ModuleGroup::Key, ModuleGroup{kCoreModuleGroup});
    registry.Register<ViewFactory>()
        .Base<BehaviourModule>()
        .Interface<IViewFactory>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
