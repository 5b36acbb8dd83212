/*
 * Identifies a module by its interface, implementation and template link, and carries a config
 * link alongside. SetInterfaceType and, after loading, OnAfterDeserialize keep the display name in
 * step with the interface. The path setters make their links through the type registry, so the
 * link classes must be registered before they are called.
 */
#include "kernel/modules/ModuleLink.h"

#include "kernel/modules/LinkByName.h"

namespace vantor::core {

namespace {

bool Present(const std::shared_ptr<BehaviourModuleLink>& link) { return link && !link->IsEmpty(); }
bool Present(const std::shared_ptr<ModuleConfigLink>& link) { return link && !link->IsEmpty(); }

// Template links compare by address; an empty link equals every empty link, and an absent one
// only an absent one.
bool SameBehaviourLink(const std::shared_ptr<BehaviourModuleLink>& a, const std::shared_ptr<BehaviourModuleLink>& b) {
    if (!a || !b) return !a && !b;
    if (a->IsEmpty() || b->IsEmpty()) return a->IsEmpty() && b->IsEmpty();
    return a->GetPath() == b->GetPath();
}

// Mirrors SameBehaviourLink: an absent link gives 0, an empty one 1, and otherwise the address is
// hashed, so links that compare equal also hash equal.
std::size_t BehaviourHash(const std::shared_ptr<BehaviourModuleLink>& link) {
    if (!link) return 0;
    if (link->IsEmpty()) return 1;
    return std::hash<std::string>{}(link->GetPath());
}

}  // namespace

ModuleLink::ModuleLink(const platform::reflect::TypeInfo* iface) { SetInterfaceType(iface); }

ModuleLink::ModuleLink(const platform::reflect::TypeInfo* impl, const platform::reflect::TypeInfo* iface,
                       std::shared_ptr<BehaviourModuleLink> behaviour, std::shared_ptr<ModuleConfigLink> config)
    : implementationType(impl), behaviourLink(std::move(behaviour)), configLink(std::move(config)) {
    SetInterfaceType(iface);
}

void ModuleLink::SetInterfaceType(const platform::reflect::TypeInfo* type) {
    interfaceType = SerializedType(type);
    displayName = type ? type->Name() : "None";
}

// Puts a new link in place of the old one instead of redirecting it, so other holders of the old
// link keep their address. If making the link throws, the old one stays.
void ModuleLink::SetConfigPath(std::string path) {
    configLink = MakeLinkByName<ModuleConfigLink>(kConfigLinkType, std::move(path));
}

void ModuleLink::SetBehaviourPath(std::string path) {
    behaviourLink = MakeLinkByName<BehaviourModuleLink>(kBehaviourLinkType, std::move(path));
}

// Copying the shared pointers would leave both values on the same link objects, and redirecting
// one would move the other; CopyLink gives the copy its own.
ModuleLink ModuleLink::DeepCopy() const {
    ModuleLink copy;
    copy.displayName = displayName;
    copy.implementationType = implementationType;
    copy.interfaceType = interfaceType;
    copy.behaviourLink = behaviourLink ? behaviourLink->CopyLink() : nullptr;
    copy.configLink = configLink ? configLink->CopyLink() : nullptr;
    return copy;
}

std::string ModuleLink::ToString() const {
    std::string text;
    if (!interfaceType.TypeString().empty()) text += "Interface: " + interfaceType.Name();
    if (!implementationType.TypeString().empty()) text += ", Implementation: " + implementationType.Name();
    if (Present(configLink)) text += ", Config: " + configLink->GetPath();
    if (Present(behaviourLink)) text += ", Behaviour: " + behaviourLink->GetPath();
    return text.empty() ? "empty" : text;
}

// The types must be restored first, because the display name is taken from the restored interface;
// one without a type shows as "None".
void ModuleLink::OnAfterDeserialize() {
    implementationType.OnAfterDeserialize();
    interfaceType.OnAfterDeserialize();
    const auto* type = interfaceType.Type();
    displayName = type ? type->Name() : "None";
}

// The config link takes no part: two values that differ in nothing else are equal, so a set keyed
// by ModuleLink keeps just one of them.
bool operator==(const ModuleLink& a, const ModuleLink& b) {
    return SameBehaviourLink(a.behaviourLink, b.behaviourLink) && a.interfaceType == b.interfaceType &&
           a.implementationType == b.implementationType;
}

std::size_t ModuleLink::Hash() const {
    // Uses the same three parts as equality; a part added to one must be added to the other. The
    // factor 31 makes position count: part hashes 2, 3 and 1 give 2 * 31 + 3 = 65, then 65 * 31 +
    // 1 = 2016.
    std::size_t h = implementationType.Hash();
    h = h * 31 + interfaceType.Hash();
    h = h * 31 + BehaviourHash(behaviourLink);
    return h;
}

}  // namespace vantor::core
