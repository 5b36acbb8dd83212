#pragma once
// Class marks that describe modules, declared on a module class's registry entry:
//
//     registry.Register<ProgressTracker>()
//         .Base<Module>()
//         .Mark(DependsOnModules::Key, DependsOnModules::Of<ITimer, ISaveStorage>())
//         .Mark(ModuleMarks::Configurable);
//
// DependsOnModules is read at start-up (a module's declared dependencies, in the listed order);
// UsesModule is descriptive only.
#include <typeindex>
#include <vector>

namespace vantor::core {

struct DependsOnModules {
    static constexpr const char* Key = "DependsOnModules";
    std::vector<std::type_index> dependencies;

    template <typename... Interfaces>
    static DependsOnModules Of() {
        return DependsOnModules{{std::type_index(typeid(Interfaces))...}};
    }
};

struct UsesModule {
    static constexpr const char* Key = "UsesModule";
    std::vector<std::type_index> dependencies;

    template <typename... Interfaces>
    static UsesModule Of() {
        return UsesModule{{std::type_index(typeid(Interfaces))...}};
    }
};

// Marks without arguments.
struct ModuleMarks {
    static constexpr const char* Configurable = "Configurable";
    static constexpr const char* DefaultModule = "DefaultModule";
    static constexpr const char* BuiltInModule = "BuiltInModule";
    static constexpr const char* DisallowCustomModuleBehaviours = "DisallowCustomModuleBehaviours";
};

}  // namespace vantor::core
