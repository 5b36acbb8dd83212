#pragma once
// The modules a module needs, in the listed order. Each entry is an interface that is resolved to
// the App's link for it only when the entry is reached (so the App's "not defined" warning for an
// interface without a manifest comes at that point), or a link given as it is. An entry without a
// link reads as nothing.
#include <cstddef>
#include <optional>
#include <typeindex>
#include <variant>
#include <vector>

#include "kernel/modules/ModuleLink.h"

namespace vantor::core {

class IApp;
class IModule;

class ModuleDependencies {
public:
    ModuleDependencies() = default;
    // The interfaces, resolved through `app` (nothing without an App).
    ModuleDependencies(IApp* app, std::vector<std::type_index> interfaces);
    // Links given as they are.
    explicit ModuleDependencies(std::vector<std::optional<ModuleLink>> links);

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    std::optional<ModuleLink> At(size_t index) const;
    // Every entry, resolved now.
    std::vector<std::optional<ModuleLink>> ToVector() const;

    class Iterator {
    public:
        Iterator(const ModuleDependencies* set, size_t at) : owner(set), index(at) {}
        std::optional<ModuleLink> operator*() const { return owner->At(index); }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const ModuleDependencies* owner;
        size_t index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, entries.size()); }

private:
    IApp* app = nullptr;
    std::vector<std::variant<std::type_index, std::optional<ModuleLink>>> entries;
};

// The interfaces listed by the DependsOnModules mark of the module's registered class, in the listed
// order, resolved through `app` (each entry nothing without an App).
ModuleDependencies DeclaredDependencies(IModule& module, IApp* app);

}  // namespace vantor::core
