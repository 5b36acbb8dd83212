/*
 * Holds a list of interfaces and ready links, and turns an entry into a link only in At, which
 * ToVector and the iterator both go through. Nothing resolved is stored, so each read of an
 * interface asks the App again, and the App must outlive the list.
 */
#include "kernel/app/ModuleDependencies.h"

#include "kernel/modules/Module.h"
#include "kernel/app/App.h"

namespace vantor::core {

ModuleDependencies::ModuleDependencies(IApp* owner, std::vector<std::type_index> interfaces) : app(owner) {
    for (const auto& type : interfaces) entries.emplace_back(type);
}

ModuleDependencies::ModuleDependencies(std::vector<std::optional<ModuleLink>> links) {
    for (auto& link : links) entries.emplace_back(std::move(link));
}

std::optional<ModuleLink> ModuleDependencies::At(size_t index) const {
    if (index >= entries.size()) return std::nullopt;
    const auto& entry = entries[index];
    // Tested before the App, since a list built from links has none; an empty link is returned as
    // it is.
    if (const auto* link = std::get_if<std::optional<ModuleLink>>(&entry)) return *link;
    if (!app) return std::nullopt;
    return app->GetModuleLink(std::get<std::type_index>(entry));
}

std::vector<std::optional<ModuleLink>> ModuleDependencies::ToVector() const {
    std::vector<std::optional<ModuleLink>> links;
    // Entries without a link keep their place, so positions match At.
    for (size_t i = 0; i < entries.size(); ++i) links.push_back(At(i));
    return links;
}

ModuleDependencies DeclaredDependencies(IModule& module, IApp* app) {
    const platform::reflect::TypeInfo* type = App::Registry().DynamicTypeOf(module);
    return ModuleDependencies(app, Module::GetDependenciesForType(type));
}

// A module that does not derive from a module base keeps no App: the current one resolves.
ModuleDependencies IModule::GetDependencies() { return DeclaredDependencies(*this, App::Core()); }

}  // namespace vantor::core
