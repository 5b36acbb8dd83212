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
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/TypeName.h"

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

// The module takes a configuration asset (its config link is the one constructor argument, is
// stored on its component, or is given to SetConfig). Only the mark's presence is read at run time;
// `configType` names the config class for tools and messages. Registrations carry the mark as a
// Configurable value or, in the short form, as the config class's full name:
//
//     .Mark(Configurable::Key, Configurable::Of<SoundManagerConfig>())
//     .Mark(ModuleMarks::Configurable, std::string(SoundManagerConfig::kTypeName))
struct Configurable {
    static constexpr const char* Key = "Configurable";
    std::string configType;

    template <platform::reflect::Named Config>
    static Configurable Of() {
        return Configurable{std::string(platform::reflect::TypeName<Config>::value)};
    }
    // The config class named by the mark of `type` (inherited marks count); nothing when the class
    // is not configurable, the empty text when the mark names no class.
    static std::optional<std::string> ConfigTypeOf(const platform::reflect::TypeInfo& type) {
        const std::any* mark = type.FindMark(Key);
        if (!mark) return std::nullopt;
        if (const auto* value = std::any_cast<Configurable>(mark)) return value->configType;
        if (const auto* name = std::any_cast<std::string>(mark)) return *name;
        return std::string();
    }
};

// The group a service interface belongs to, for tools that list modules by group.
struct ModuleGroup {
    static constexpr const char* Key = "ModuleGroup";
    std::string GroupId;
};

// Where an inspector looks for an object implementing the interfaces a field asks for.
enum class InterfaceSearch { None = 0, Scene = 1, Assets = 2 };

// Describes a field that must hold an object implementing `interfaces` (editor tooling: nothing
// reads it at run time).
struct CheckInterface {
    static constexpr const char* Key = "CheckInterface";
    InterfaceSearch autoSearch = InterfaceSearch::None;
    std::vector<std::type_index> interfaces;

    template <typename... Interfaces>
    static CheckInterface Of() {
        return CheckInterface{InterfaceSearch::None, {std::type_index(typeid(Interfaces))...}};
    }
    template <typename... Interfaces>
    static CheckInterface Of(InterfaceSearch search) {
        return CheckInterface{search, {std::type_index(typeid(Interfaces))...}};
    }
};

// The group of the built-in service interfaces.
inline constexpr const char* kCoreModuleGroup = "Core";

// Marks without arguments.
struct ModuleMarks {
    static constexpr const char* Configurable = "Configurable";
    static constexpr const char* DefaultModule = "DefaultModule";
    static constexpr const char* BuiltInModule = "BuiltInModule";
    static constexpr const char* DisallowCustomModuleBehaviours = "DisallowCustomModuleBehaviours";
};

}  // namespace vantor::core
