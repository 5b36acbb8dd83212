#pragma once
// Describes one module: the service interface it is found by, its implementation class, an
// optional object template holding it and an optional configuration asset. Links compare by their
// template link, interface name and implementation name (not by configuration or flags) and key
// the App's module tables.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/BehaviourModuleLink.h"
#include "kernel/modules/IModule.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "kernel/modules/SerializedType.h"

namespace vantor::core {

class ModuleLink {
public:
    ModuleLink() = default;
    explicit ModuleLink(const platform::reflect::TypeInfo* interfaceType);
    ModuleLink(const platform::reflect::TypeInfo* implementationType, const platform::reflect::TypeInfo* interfaceType,
               std::shared_ptr<BehaviourModuleLink> behaviourLink, std::shared_ptr<ModuleConfigLink> configLink);

    static ModuleLink Create(const platform::reflect::TypeInfo* interfaceType) { return ModuleLink(interfaceType); }
    static ModuleLink Create(const platform::reflect::TypeInfo* implementationType,
                             const platform::reflect::TypeInfo* interfaceType,
                             std::shared_ptr<BehaviourModuleLink> behaviourLink,
                             std::shared_ptr<ModuleConfigLink> configLink) {
        return ModuleLink(implementationType, interfaceType, std::move(behaviourLink), std::move(configLink));
    }

    const platform::reflect::TypeInfo* InterfaceType() const { return interfaceType.Type(); }
    void SetInterfaceType(const platform::reflect::TypeInfo* type);
    const platform::reflect::TypeInfo* ImplementationType() const { return implementationType.Type(); }
    void SetImplementationType(const platform::reflect::TypeInfo* type) { implementationType = SerializedType(type); }
    // A new implementation reference by name (resolved in the default registry).
    void SetImplementation(std::string type) { implementationType = SerializedType(std::move(type)); }
    bool HasImplementation() const { return implementationType.IsDefined(); }
    bool HasInterface() const { return interfaceType.IsDefined(); }

    const std::shared_ptr<BehaviourModuleLink>& BehaviourLink() const { return behaviourLink; }
    void SetBehaviourLink(std::shared_ptr<BehaviourModuleLink> link) { behaviourLink = std::move(link); }
    const std::shared_ptr<ModuleConfigLink>& ConfigLink() const { return configLink; }
    void SetConfigLink(std::shared_ptr<ModuleConfigLink> link) { configLink = std::move(link); }
    // A new config link / behaviour link with that address.
    void SetConfigPath(std::string path);
    void SetBehaviourPath(std::string path);
    bool InitializeOnLoad() const { return initializeOnLoad; }
    bool CreateAfterAppLoaded() const { return createAfterAppLoaded; }

    // The ready module of this link as T: the cached `module` when set, else the App's ready module
    // of this link, kept for the next call (a miss keeps nothing and is asked again next time).
    template <typename T>
    std::shared_ptr<T> GetModule() {
        if (!module) module = FindReadyModule();
        return std::dynamic_pointer_cast<T>(module);
    }

    // Same type names and display name, new links to the same addresses; flags at their defaults
    // and no cached module.
    ModuleLink DeepCopy() const;
    // "Interface: IClock, Implementation: Clock, Config: <address>, Behaviour: <address>" with the
    // parts that are present; "empty" when none is.
    std::string ToString() const;
    // Sets the display name (and resolves the type names again) after reading.
    void OnAfterDeserialize();

    friend bool operator==(const ModuleLink& a, const ModuleLink& b);
    std::size_t Hash() const;

    std::string displayName = "None";
    SerializedType implementationType;
    SerializedType interfaceType;
    std::shared_ptr<BehaviourModuleLink> behaviourLink;
    std::shared_ptr<ModuleConfigLink> configLink;
    bool initializeOnLoad = true;
    bool createAfterAppLoaded = true;
    // The module found through this link (filled by GetModule; not saved).
    std::shared_ptr<IModule> module;

    // Registered names of the asset layer's link classes that SetConfigPath and SetBehaviourPath make.
    static constexpr std::string_view kConfigLinkType = "Vantor.Core.ModuleConfigLink";
    static constexpr std::string_view kBehaviourLinkType = "Vantor.Core.BehaviourModuleLink";

private:
    // The current App's ready module of this link (defined with the App); nothing without an App.
    std::shared_ptr<IModule> FindReadyModule() const;
};

}  // namespace vantor::core

template <>
struct std::hash<vantor::core::ModuleLink> {
    std::size_t operator()(const vantor::core::ModuleLink& link) const noexcept { return link.Hash(); }
};

template <>
struct platform::reflect::TypeName<vantor::core::ModuleLink>
    : vantor::core::FixedTypeName<"Vantor.Core.ModuleLink", "Vantor.Core"> {};
