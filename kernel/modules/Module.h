#pragma once
// The base of plain-object modules. Besides the shared life cycle it has debug logging, shown only
// when the configuration asset's `enableDebugLog` is set, or, without a configuration asset, when
// the module overrides EnableDebugLog to true. An exception from GetInitPromise is logged and
// becomes the init's failure.
#include <string_view>
#include <typeindex>
#include <vector>

#include "kernel/modules/ModuleBase.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/reflect/TypeInfo.h"

namespace vantor::core {

class Module : public ModuleBase<detail::NoModuleRoot, true> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Module";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<Module>& record);

    Module() = default;
    // Configurable modules take their config link as the one constructor argument.
    explicit Module(std::shared_ptr<ModuleConfigLink> link) : ModuleBase(std::move(link)) {}

    void Unload() override {}
    virtual bool EnableDebugLog() const { return false; }

    bool LogsEnabled() const;
    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    // The interfaces listed by the DependsOnModules mark of a registered module class (also one
    // declared on a registered base class), in the listed order; nothing for no type or no mark.
    static std::vector<std::type_index> GetDependenciesForType(const platform::reflect::TypeInfo* moduleType);
    // The same for the descriptive UsesModule mark.
    static std::vector<std::type_index> GetOtherUsedModules(const platform::reflect::TypeInfo* moduleType);
};

}  // namespace vantor::core
