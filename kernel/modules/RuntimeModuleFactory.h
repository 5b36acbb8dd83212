#pragma once
// Makes module objects from registered classes: the implementation a link names, or the first
// registered class that implements the link's interface (scene-component modules first). Only
// classes in the type registry can be made, in registration order.
#include <memory>
#include <vector>

#include "kernel/modules/IModuleFactory.h"
#include "kernel/modules/ModuleLink.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

class RuntimeModuleFactory : public IModuleFactory {
public:
    explicit RuntimeModuleFactory(
        const platform::reflect::TypeRegistry& types = platform::reflect::TypeRegistry::Default())
        : registry(types) {}

    IPromisePtr<> Init() override;
    // A promise already resolved with CreateModuleNow's answer (which may be nothing).
    IPromisePtr<std::shared_ptr<IModule>> CreateModule(const ModuleLink& moduleLink) override;
    std::vector<ModuleLink> GetDefinedModules(ModuleLoadType loadType) override;

    // The module of a link: its implementation class when that resolves (a scene-component module
    // on a new object kept across scene changes, else a constructed object, with the config link as
    // its argument when the class is configurable and the link's config is loaded); else any
    // implementation of its interface. A construction failure is logged and gives nothing.
    std::shared_ptr<IModule> CreateModuleNow(const ModuleLink& moduleLink);
    std::shared_ptr<IModule> CreateAnyImplementation(const platform::reflect::TypeInfo* interfaceType,
                                                     const std::shared_ptr<ModuleConfigLink>& configLink);
    std::shared_ptr<IModule> FindBehaviourImplementation(const platform::reflect::TypeInfo* interfaceType);
    std::shared_ptr<IModule> FindPureImplementation(const platform::reflect::TypeInfo* interfaceType,
                                                    const std::shared_ptr<ModuleConfigLink>& configLink);
    bool IsConfigurable(const platform::reflect::TypeInfo* moduleType) const;
    // The first registered class implementing the interface and marked DefaultModule / any.
    const platform::reflect::TypeInfo* FindDefaultModuleImplementation(
        const platform::reflect::TypeInfo* moduleInterface) const;
    const platform::reflect::TypeInfo* FindFirstModuleImplementation(
        const platform::reflect::TypeInfo* moduleInterface) const;

    template <typename T>
    std::shared_ptr<T> CreateModule() {
        return std::dynamic_pointer_cast<T>(CreateAnyImplementation(registry.Find<T>(), nullptr));
    }

private:
    bool IsBehaviourClass(const platform::reflect::TypeInfo& type) const;
    std::shared_ptr<IModule> MakeBehaviour(const platform::reflect::TypeInfo& type,
                                           const std::shared_ptr<ModuleConfigLink>& configLink);
    // Throws when the class cannot be made or is no module.
    std::shared_ptr<IModule> Construct(const platform::reflect::TypeInfo& type,
                                       const std::shared_ptr<ModuleConfigLink>& configLink);

    const platform::reflect::TypeRegistry& registry;
};

}  // namespace vantor::core
