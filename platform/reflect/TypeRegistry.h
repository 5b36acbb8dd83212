#pragma once
// The type registry: every type that data can name (module interfaces and implementations, configs,
// data assets, saved records) is registered once, by an explicit registration function of its
// library called at start-up, with a fixed full name and code-module name (see TypeName.h).
//
// Only registered types can be looked up by name or created from data. Iteration is in registration
// order, so "the first registered type implementing X" is stable from run to run.
//
// Dynamic objects: the registry maps std::type_index to TypeInfo, filled at registration, so the
// registered type of any object is found from typeid of its complete object (for polymorphic types)
// without a common base class. typeid is used only as a map key inside the process, never as a name.
//
// The process has one default registry (Default()); tests may build a fresh TypeRegistry or Clear()
// the default one. Registration happens on the main thread before use; lookups do not modify it.
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/reflect/AnyObject.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/TypeName.h"

namespace platform::reflect {

class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The process-wide registry of the application.
    static TypeRegistry& Default();

    // Registers T under TypeName<T> and returns a builder to declare its bases, factories, fields
    // and marks. Registering a type that is already registered returns a builder that changes
    // nothing, so a library's registration function may run more than once. A full name already
    // taken by another C++ type throws InvalidOperationException.
    template <Named T>
    TypeBuilder<T> Register();

    // By full name ("Vantor.Core.Foo+Bar") or by type tag / qualified name ("Vantor.Core.Foo+Bar,
    // Vantor.Core", anything after the first ',' is ignored). nullptr when not registered.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // Throws InvalidOperationException "Type <name> is not registered" when absent.
    template <Named T>
    const TypeInfo& Get() const;
    template <typename T>
    bool IsRegistered() const {
        return Find<T>() != nullptr;
    }

    // The registered type of the complete object `object` is part of (its dynamic type for
    // polymorphic T, else T). nullptr when that type is not registered.
    template <typename T>
    const TypeInfo* DynamicTypeOf(const T& object) const {
        if constexpr (std::is_polymorphic_v<T>)
            return Find(typeid(object));
        else
            return Find(typeid(T));
    }

    bool IsAssignableTo(const TypeInfo& type, const TypeInfo& base) const { return type.IsAssignableTo(base); }

    AnyObject Create(const TypeInfo& type) const { return type.Create(); }
    // A new object of `type` viewed as T; nullptr when it cannot be created or is no T.
    template <typename T>
    std::shared_ptr<T> Create(const TypeInfo& type) const {
        return type.Create().template As<T>();
    }
    AnyObject Create(std::string_view name) const {
        const TypeInfo* type = Find(name);
        return type ? type->Create() : AnyObject();
    }

    // Every registered type, in registration order.
    const std::vector<const TypeInfo*>& Types() const noexcept { return ordered_; }
    size_t Count() const noexcept { return ordered_.size(); }
    // The first registered type assignable to `base` for which `accept` holds (base itself excluded).
    template <typename Pred>
    const TypeInfo* FindFirst(const TypeInfo& base, Pred accept) const {
        for (const TypeInfo* t : ordered_)
            if (t != &base && t->IsAssignableTo(base) && accept(*t)) return t;
        return nullptr;
    }

    // A generic definition ("Vantor.Core.StateSwitch`1", `arity` type parameters): it makes no object
    // and is found by name only. Closed types name it with TypeBuilder::ClosedOver. Registering it
    // again with the same arity returns the first registration.
    const TypeInfo& RegisterGenericDefinition(std::string_view fullName, std::string_view moduleName, int arity);
    // The registered closed type of `definition` over `arguments` (in order); nullptr when none is
    // registered (the registry closes nothing by itself).
    const TypeInfo* MakeGenericType(const TypeInfo& definition, const std::vector<const TypeInfo*>& arguments) const;

    // Forgets every type (tests).
    void Clear();
    // Changes whenever a type is registered or changed; caches compare it.
    uint64_t Generation() const noexcept { return generation_.load(std::memory_order_acquire); }

private:
    template <typename T>
    friend class TypeBuilder;

    TypeInfo* Add(std::string_view fullName, std::string_view moduleName, std::type_index type);
    TypeInfo* Add(std::string_view fullName, std::string_view moduleName, std::type_index type, bool byCppType);
    void Touch() noexcept { generation_.fetch_add(1, std::memory_order_acq_rel); }

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<const TypeInfo*> ordered_;
    std::unordered_map<std::string_view, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::atomic<uint64_t> generation_{1};
};

// The registered TypeInfo of T in the default registry (or the one given); throws
// InvalidOperationException when T is not registered.
template <Named T>
const TypeInfo& TypeOf() {
    return TypeRegistry::Default().Get<T>();
}
template <Named T>
const TypeInfo& TypeOf(const TypeRegistry& registry) {
    return registry.Get<T>();
}

template <typename T>
AnyObject AnyObject::From(const std::shared_ptr<T>& object, const TypeRegistry& registry) {
    if (!object) return {};
    const TypeInfo* type = registry.DynamicTypeOf(*object);
    if (!type) return {};
    std::shared_ptr<void> complete;
    if constexpr (std::is_polymorphic_v<T>)
        complete = std::shared_ptr<void>(object, const_cast<void*>(dynamic_cast<const void*>(object.get())));
    else
        complete = std::shared_ptr<void>(object, const_cast<std::remove_cv_t<T>*>(object.get()));
    return AnyObject(std::move(complete), type);
}

template <typename T>
AnyObject AnyObject::From(const std::shared_ptr<T>& object) {
    return From(object, TypeRegistry::Default());
}

template <typename A>
AnyObject TypeInfo::CreateWith(const A& argument) const {
    const std::any* factory = FindFactoryWith(typeid(A));
    if (!factory) return {};
    auto& fn = std::any_cast<const std::function<std::shared_ptr<void>(const A&)>&>(*factory);
    return AnyObject(fn(argument), this);
}

template <Named T>
const TypeInfo& TypeRegistry::Get() const {
    const TypeInfo* type = Find<T>();
    if (!type) throw InvalidOperationException("Type " + std::string(TypeName<T>::value) + " is not registered");
    return *type;
}

}  // namespace platform::reflect

#include "platform/reflect/TypeBuilder.h"
