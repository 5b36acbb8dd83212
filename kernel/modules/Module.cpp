/*
 * Gates a plain module's log output behind one switch and reads the dependency marks off a
 * registered class. The log methods ask LogsEnabled on every call, so a changed setting or a
 * config asset that has just loaded takes effect from the next message.
 */
#include "kernel/modules/Module.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

bool Module::LogsEnabled() const {
    if (configLink) {
        // A loaded config decides alone: if its flag is false, an EnableDebugLog override
        // returning true is ignored. An asset that is not loaded yet falls through to the
        // override.
        if (auto config = configLink->Value()) return config->enableDebugLog;
    }
    return EnableDebugLog();
}

void Module::Log(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Info(message);
}

void Module::LogWarning(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Warning(message);
}

void Module::LogError(std::string_view message) const {
    if (LogsEnabled()) platform::Log::Error(message);
}

std::vector<std::type_index> Module::GetDependenciesForType(const platform::reflect::TypeInfo* moduleType) {
    if (!moduleType) return {};
    const auto* mark = moduleType->GetMark<DependsOnModules>(DependsOnModules::Key);
    return mark ? mark->dependencies : std::vector<std::type_index>{};
}

std::vector<std::type_index> Module::GetOtherUsedModules(const platform::reflect::TypeInfo* moduleType) {
    if (!moduleType) return {};
    const auto* mark = moduleType->GetMark<UsesModule>(UsesModule::Key);
    return mark ? mark->dependencies : std::vector<std::type_index>{};
}

void Module::Describe(platform::json::RecordBuilder<Module>& record) { record.Interface<IModule>().NoFactory(); }

}  // namespace vantor::core
