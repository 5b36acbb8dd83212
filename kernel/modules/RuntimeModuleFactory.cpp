/*
 * Turns a module link into a live module object, synchronously, even where the result is wrapped
 * in a promise. A link whose implementation resolves is built directly, either as a component on a
 * new scene object or through a constructor. Otherwise the registry is searched by interface,
 * scene-component classes first and plain classes after. The factory keeps no record of what it
 * makes, so each call builds a new module.
 */
#include "kernel/modules/RuntimeModuleFactory.h"

#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace vantor::core {

using platform::reflect::TypeInfo;

IPromisePtr<> RuntimeModuleFactory::Init() { return Promise<>::Resolved(); }

// A construction failure arrives here as a null module in a resolved promise, not as a rejection,
// so callers must test the value.
IPromisePtr<std::shared_ptr<IModule>> RuntimeModuleFactory::CreateModule(const ModuleLink& moduleLink) {
    return Promise<std::shared_ptr<IModule>>::Resolved(CreateModuleNow(moduleLink));
}

std::vector<ModuleLink> RuntimeModuleFactory::GetDefinedModules(ModuleLoadType) { return {}; }

bool RuntimeModuleFactory::IsConfigurable(const TypeInfo* moduleType) const {
    return moduleType && moduleType->HasMark(ModuleMarks::Configurable);
}

// If BehaviourModule itself is not registered, this is false for every type and all classes take
// the plain construction path.
bool RuntimeModuleFactory::IsBehaviourClass(const TypeInfo& type) const {
    const TypeInfo* behaviour = registry.Find<BehaviourModule>();
    return behaviour && type.IsAssignableTo(*behaviour);
}

std::shared_ptr<IModule> RuntimeModuleFactory::MakeBehaviour(const TypeInfo& type,
                                                             const std::shared_ptr<ModuleConfigLink>& configLink) {
    auto component = type.Create().As<platform::Component>();
    if (!component) throw platform::InvalidCastException(type.FullName() + " is not a scene component");
    auto* object = platform::GameObject::Create(type.Name());
    object->AddComponent(component);
    // Without this the object would be destroyed with its scene, and the module with it.
    object->world().scenes().DontDestroyOnLoad(object);
    auto module = std::dynamic_pointer_cast<BehaviourModule>(component);
    if (!module) throw platform::InvalidCastException(type.FullName() + " is not a module");
    // The component is created without arguments, so its configuration can only be handed over
    // afterwards, once it is already attached to its object.
    if (configLink) module->SetConfig(configLink);
    return module;
}

std::shared_ptr<IModule> RuntimeModuleFactory::Construct(const TypeInfo& type,
                                                         const std::shared_ptr<ModuleConfigLink>& configLink) {
    platform::reflect::AnyObject made;
    // The presence of a config link selects the constructor: with one, the class must accept it as
    // its argument, and there is no fallback to the parameterless constructor.
    if (configLink) {
        if (!type.CanCreateWith<std::shared_ptr<ModuleConfigLink>>())
            throw platform::MissingMemberException("No constructor of " + type.FullName() + " takes a config link");
        made = type.CreateWith(configLink);
    } else {
        if (!type.CanCreate())
            throw platform::MissingMemberException("No parameterless constructor of " + type.FullName());
        made = type.Create();
    }
    auto module = made.As<IModule>();
    if (!module) throw platform::InvalidCastException(type.FullName() + " is not a module");
    return module;
}

// The interface is consulted only when the implementation is unset or its name does not resolve.
// An implementation that resolves but fails to build gives null without trying another class.
std::shared_ptr<IModule> RuntimeModuleFactory::CreateModuleNow(const ModuleLink& moduleLink) {
    if (const TypeInfo* implementation = moduleLink.ImplementationType()) {
        const auto& link = moduleLink.ConfigLink();
        // A link with an address counts; the asset need not be loaded yet (the module may load it).
        const bool configurable = IsConfigurable(implementation) && link && !link->IsEmpty();
        // Both builders report problems by throwing; catching here turns them into a log entry and
        // a null result.
        try {
            if (IsBehaviourClass(*implementation)) return MakeBehaviour(*implementation, configurable ? link : nullptr);
            return Construct(*implementation, configurable ? link : nullptr);
        } catch (...) {
            platform::Log::Exception(std::current_exception());
            return nullptr;
        }
    }
    if (const TypeInfo* iface = moduleLink.InterfaceType())
        return CreateAnyImplementation(iface, moduleLink.ConfigLink());
    return nullptr;
}

// The plain search runs when no scene-component class matches and also when the matching one could
// not be built.
std::shared_ptr<IModule> RuntimeModuleFactory::CreateAnyImplementation(
    const TypeInfo* interfaceType, const std::shared_ptr<ModuleConfigLink>& configLink) {
    if (!interfaceType) return nullptr;
    if (auto module = FindBehaviourImplementation(interfaceType)) {
        // The module was built from a link without configuration, so the config is set here,
        // judged by the object's actual class rather than by the interface.
        if (const TypeInfo* type = registry.DynamicTypeOf(*module); IsConfigurable(type)) {
            if (auto* behaviour = dynamic_cast<BehaviourModule*>(module.get())) behaviour->SetConfig(configLink);
        }
        return module;
    }
    return FindPureImplementation(interfaceType, configLink);
}

std::shared_ptr<IModule> RuntimeModuleFactory::FindBehaviourImplementation(const TypeInfo* interfaceType) {
    if (!interfaceType) return nullptr;
    const TypeInfo* found =
        registry.FindFirst(*interfaceType, [&](const TypeInfo& t) { return !t.IsAbstract() && IsBehaviourClass(t); });
    if (!found) return nullptr;
    // Going through CreateModuleNow reuses its logging of failures. The link names a resolved
    // implementation, so the call does not come back to the interface search.
    return CreateModuleNow(ModuleLink::Create(found, interfaceType, nullptr, nullptr));
}

// Walks the registered types and returns the first that can be built, so registration order
// decides between several candidates.
std::shared_ptr<IModule> RuntimeModuleFactory::FindPureImplementation(
    const TypeInfo* interfaceType, const std::shared_ptr<ModuleConfigLink>& configLink) {
    if (!interfaceType) return nullptr;
    for (const TypeInfo* type : registry.Types()) {
        // The interface's own entry, abstract types, unrelated types and scene components are
        // passed over; the last kind belongs to FindBehaviourImplementation.
        if (type == interfaceType || type->IsAbstract() || !type->IsAssignableTo(*interfaceType) ||
            IsBehaviourClass(*type))
            continue;
        try {
            if (auto module = Construct(*type, IsConfigurable(type) ? configLink : nullptr)) return module;
        } catch (...) {
            // A candidate that cannot be made is skipped.
        }
    }
    return nullptr;
}

const TypeInfo* RuntimeModuleFactory::FindDefaultModuleImplementation(const TypeInfo* moduleInterface) const {
    if (!moduleInterface) return nullptr;
    // The mark is the only condition added here, so null means that no registered implementation
    // carries it.
    return registry.FindFirst(*moduleInterface,
                              [](const TypeInfo& t) { return t.HasMark(ModuleMarks::DefaultModule); });
}

const TypeInfo* RuntimeModuleFactory::FindFirstModuleImplementation(const TypeInfo* moduleInterface) const {
    if (!moduleInterface) return nullptr;
    return registry.FindFirst(*moduleInterface, [](const TypeInfo&) { return true; });
}

}  // namespace vantor::core
