#pragma once
// Makes a kernel link (ModuleConfigLink, BehaviourModuleLink, EventArgumentsLink ...) from the name
// its asset-layer class is registered under, pointed at an address. The kernel names the link
// classes it needs; the asset layer registers them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Errors.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

// A new link of the registered class `typeName`, seen as L, with its address set to `path`.
// Throws InvalidOperationException when no such class is registered or it is no L.
template <typename L>
std::shared_ptr<L> MakeLinkByName(
    std::string_view typeName, std::string path,
    const platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default()) {
    const platform::reflect::TypeInfo* type = registry.Find(typeName);
    std::shared_ptr<L> link = type ? type->Create().template As<L>() : nullptr;
    if (!link)
        throw platform::InvalidOperationException("Cannot make a link of type " + std::string(typeName) +
                                                  ": it is not registered as such a link");
    link->SetLinkPath(std::move(path));
    return link;
}

}  // namespace vantor::core
