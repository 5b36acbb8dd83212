/*
 * Owns the TypeInfo objects and indexes them by full name, by C++ type and in registration order.
 * Registration goes through Add, which fills these tables together and then raises the generation
 * number that tells the cached field tables to rebuild. Generic definitions are left out of the
 * C++ type index, and closed generic types are found by scanning the ordered list.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/base/Format.h"

namespace platform::reflect {

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Default() {
    static TypeRegistry registry;
    return registry;
}

namespace {
// The C++ type that generic definitions share (they make no objects and are not found by C++ type).
struct GenericDefinitionTag {};
}  // namespace

const TypeInfo& TypeRegistry::RegisterGenericDefinition(std::string_view fullName, std::string_view moduleName,
                                                        int arity) {
    // A type counts as a definition when its arity is above zero, so zero could not be told from
    // an ordinary type.
    if (arity <= 0) throw ArgumentException("A generic definition takes one or more type parameters");
    if (const TypeInfo* found = Find(fullName)) {
        if (found->IsGenericDefinition() && found->GenericArity() == arity) return *found;
        throw InvalidOperationException(Format("Type name {0} is already registered for another type", fullName));
    }
    // All definitions share one tag type, so they stay out of byType_, which holds one entry per
    // C++ type.
    TypeInfo* info = Add(fullName, moduleName, typeid(GenericDefinitionTag), false);
    info->genericArity_ = arity;
    info->abstract_ = true;
    return *info;
}

const TypeInfo* TypeRegistry::MakeGenericType(const TypeInfo& definition,
                                              const std::vector<const TypeInfo*>& arguments) const {
    if (!definition.IsGenericDefinition() || static_cast<int>(arguments.size()) != definition.GenericArity())
        return nullptr;
    for (const TypeInfo* t : ordered_) {
        if (t->GenericDefinition() != &definition) continue;
        // Arguments are compared by TypeInfo pointer and position, so a type closed over (A, B)
        // does not match (B, A).
        if (t->GenericArguments() == arguments) return t;
    }
    return nullptr;
}

TypeInfo* TypeRegistry::Add(std::string_view fullName, std::string_view moduleName, std::type_index type) {
    return Add(fullName, moduleName, type, true);
}

TypeInfo* TypeRegistry::Add(std::string_view fullName, std::string_view moduleName, std::type_index type,
                            bool byCppType) {
    // Both checks come before any table is touched, so a rejected name leaves the registry as it
    // was.
    if (fullName.empty()) throw ArgumentException("A registered type needs a full name");
    if (byName_.count(fullName))
        throw InvalidOperationException(Format("Type name {0} is already registered for another type", fullName));
    auto info = std::unique_ptr<TypeInfo>(
        new TypeInfo(this, std::string(fullName), std::string(moduleName), type, types_.size()));
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    ordered_.push_back(raw);
    // The key is a view into the string held by the TypeInfo, not the caller's argument, which may
    // not outlive this call.
    byName_.emplace(raw->FullName(), raw);
    if (byCppType) byType_.emplace(type, raw);
    Touch();
    return raw;
}

// Spaces and tabs around the name are trimmed after the cut: " Vantor.Core.Foo , Vantor.Core"
// looks up "Vantor.Core.Foo".
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    size_t comma = name.find(',');
    if (comma != std::string_view::npos) name = name.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The name keys view strings owned by types_, so the maps are emptied first. TypeInfo pointers
// handed out earlier dangle afterwards. The generation number moves on rather than starting over,
// so it does not return to a value seen before.
void TypeRegistry::Clear() {
    byName_.clear();
    byType_.clear();
    ordered_.clear();
    types_.clear();
    Touch();
}

}  // namespace platform::reflect
