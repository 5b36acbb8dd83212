#pragma once
// What the registry knows of one type: its names, its bases and interfaces, its factories, its field
// table and its class marks. TypeInfo objects live in their TypeRegistry and never move.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reflect/FieldInfo.h"
#include "platform/reflect/MemberInfo.h"

namespace platform::reflect {

class AnyObject;
class TypeRegistry;
template <typename T>
class TypeBuilder;

// A declared base: a base class (fields and marks are inherited from it) or an implemented interface.
struct BaseLink {
    std::type_index type;
    void* (*upcast)(void*);
    bool isInterface;
};

class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // "Vantor.Core.LocalizationManager+SelectedLanguage"
    const std::string& FullName() const noexcept { return fullName_; }
    // "Vantor.Core"
    const std::string& ModuleName() const noexcept { return moduleName_; }
    // The last piece of the full name, after its last '.' and '+' ("SelectedLanguage").
    const std::string& Name() const noexcept { return name_; }
    // The type tag written in JSON: "Full.Name, Module".
    const std::string& TypeTag() const noexcept { return typeTag_; }
    std::type_index CppType() const noexcept { return cppType_; }
    const TypeRegistry& Registry() const noexcept { return *registry_; }
    // Position in registration order (0 for the first type registered).
    size_t Index() const noexcept { return index_; }
    bool IsAbstract() const noexcept { return abstract_; }
    bool IsPolymorphic() const noexcept { return polymorphic_; }

    // Declared bases, in declaration order (registered or not).
    const std::vector<BaseLink>& DeclaredBases() const noexcept { return bases_; }
    // The registered direct base classes (not interfaces), in declaration order.
    std::vector<const TypeInfo*> BaseClasses() const;
    // The first registered base class, or nullptr.
    const TypeInfo* BaseClass() const;
    // The registered direct interfaces.
    std::vector<const TypeInfo*> Interfaces() const;

    // True when an object of this type is an `other`: the same type, a declared base or interface
    // (transitively), or a public unambiguous C++ base of it.
    bool IsAssignableTo(const TypeInfo& other) const;

    // A pointer to the complete object of this type viewed as the C++ type `target`, following the
    // declared bases; nullptr when no declared chain leads there.
    void* CastTo(void* object, std::type_index target) const;
    // The same through the language's own base conversion (any public unambiguous base), for types
    // whose chain to T was not declared. Slower: use after CastTo.
    template <typename T>
    T* CastByLanguage(void* object) const {
        if (!thrower_) return nullptr;
        try {
            thrower_(object);
        } catch (T* p) {
            return p;
        } catch (...) {
        }
        return nullptr;
    }

    // Factories.
    bool CanCreate() const noexcept { return static_cast<bool>(factory_); }
    // A new object (empty when the type has no factory or the factory fails by returning nothing;
    // an exception from the factory reaches the caller).
    AnyObject Create() const;
    template <typename A>
    bool CanCreateWith() const {
        return FindFactoryWith(typeid(A)) != nullptr;
    }
    // A new object made by the one-argument factory taking exactly an A; empty when there is none.
    template <typename A>
    AnyObject CreateWith(const A& argument) const;

    // Field table. Own fields in declaration order.
    const std::vector<FieldInfo>& OwnFields() const noexcept { return fields_; }
    // With inheritance: the fields of the base classes first (first base class chain first), then own.
    const std::vector<const FieldInfo*>& Fields() const;
    // Looks a field up by name, with inheritance (a derived field hides a base field of that name).
    const FieldInfo* FindField(std::string_view name) const;
    bool HasFields() const { return !Fields().empty(); }

    // Class marks: key/value pairs. "With inheritance" also looks at the base classes (not at
    // interfaces), nearest first. A mark may carry no value (an empty std::any).
    bool HasMark(std::string_view key, bool inherit = true) const { return FindMark(key, inherit) != nullptr; }
    const std::any* FindMark(std::string_view key, bool inherit = true) const;
    template <typename V>
    const V* GetMark(std::string_view key, bool inherit = true) const {
        const std::any* mark = FindMark(key, inherit);
        return mark ? std::any_cast<V>(mark) : nullptr;
    }
    const std::vector<std::pair<std::string, std::any>>& OwnMarks() const noexcept { return marks_; }

    // Runs the after-read hooks on an object of this type: base classes' first, then its own.
    void RunAfterRead(void* object) const;

    // Callable members. With inheritance: own first, then the base classes' (nearest first).
    const std::vector<MethodInfo>& OwnMethods() const noexcept { return methods_; }
    std::vector<const MethodInfo*> Methods() const;
    std::vector<const IndexerInfo*> Indexers() const;
    // Constructors with arguments (own only: constructors are not inherited).
    const std::vector<ConstructorInfo>& Constructors() const noexcept { return constructors_; }
    // Collection types: the elements of an object of this type (or of a base class that declares them).
    bool HasElements() const;
    // The elements of `object` (the complete object of this type); empty when the type has none.
    std::vector<std::any> Elements(void* object) const;

    // Generic types. A definition ("Vantor.Core.StateSwitch`1") has no C++ type and makes no object;
    // the closed types registered over it name it with their type arguments.
    bool IsGenericDefinition() const noexcept { return genericArity_ > 0; }
    int GenericArity() const noexcept { return genericArity_; }
    bool IsConstructedGeneric() const noexcept { return !genericDefinitionName_.empty(); }
    // The definition of a closed generic type (nullptr when it is none or the definition is not registered).
    const TypeInfo* GenericDefinition() const;
    // Its type arguments in order (nullptr for an argument that is not registered).
    std::vector<const TypeInfo*> GenericArguments() const;

private:
    friend class TypeRegistry;
    template <typename T>
    friend class TypeBuilder;

    TypeInfo(const TypeRegistry* registry, std::string fullName, std::string moduleName, std::type_index cppType,
             size_t index);

    const std::any* FindFactoryWith(std::type_index argument) const;
    void* CastToImpl(void* object, std::type_index target, int depth) const;
    bool AssignableImpl(const TypeInfo& other, int depth) const;
    void RebuildCache() const;

    const TypeRegistry* registry_;
    std::string fullName_;
    std::string moduleName_;
    std::string name_;
    std::string typeTag_;
    std::type_index cppType_;
    size_t index_;
    bool abstract_ = false;
    bool polymorphic_ = false;
    std::vector<BaseLink> bases_;
    std::function<std::shared_ptr<void>()> factory_;
    std::vector<std::pair<std::type_index, std::any>> factoriesWith_;
    std::vector<FieldInfo> fields_;
    std::vector<std::pair<std::string, std::any>> marks_;
    std::function<void(void*)> afterRead_;
    std::vector<MethodInfo> methods_;
    std::vector<IndexerInfo> indexers_;
    std::vector<ConstructorInfo> constructors_;
    std::function<std::vector<std::any>(void*)> elements_;
    int genericArity_ = 0;
    std::string genericDefinitionName_;
    std::vector<std::type_index> genericArguments_;
    // Throws the given pointer as a pointer to this type (for CastByLanguage).
    void (*thrower_)(void*) = nullptr;
    // Catches a pointer thrown by another type's thrower_ as a pointer to this type.
    bool (*catcher_)(void (*)(void*)) = nullptr;

    // Field table with inheritance, rebuilt when the registry has changed since it was built.
    mutable std::mutex cacheMutex_;
    mutable std::atomic<uint64_t> cacheGeneration_{0};
    mutable std::vector<const FieldInfo*> allFields_;
    mutable std::unordered_map<std::string_view, const FieldInfo*> fieldsByName_;
};

}  // namespace platform::reflect
