/*
 * Fills one TypeInfo through chained calls, turning typed C++ members into callables that work on
 * void* and std::any. TypeRegistry::Register<T>() adds the entry and returns an active builder, or
 * for a known type an inactive one whose calls leave the entry as it was. The stored lambdas cast
 * their void* straight back to T, so callers must first convert an object's pointer to the
 * declaring type. Arguments enter through detail::FromAny and results leave through detail::ToAny,
 * which agree on how null and shared objects are represented. The lambdas outlive the builder and
 * hold the registry's address, so the registry must stay alive and in place while they are called.
 */
#pragma once
// Declares what the registry knows of one type; returned by TypeRegistry::Register<T>().
//
//     registry.Register<LocalizationManager>()
//         .Base<Module>()
//         .Interface<ILocalizationManager>()
//         .FactoryWith<std::shared_ptr<ModuleConfigLink>>([](const auto& config) {
//             return std::make_shared<LocalizationManager>(config); })
//         .Mark("DefaultModule");
//
// A type that is default-constructible and not abstract gets a no-argument factory
// (std::make_shared<T>()) unless NoFactory() is called. Fields are usually declared through the
// JSON layer's record builder, which adds the codec (platform/json/RecordBuilder.h).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::reflect {

namespace detail {

// Element exists only in the specialisation, so it may be named only in a branch that has tested
// value.
template <typename P>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

// What a parameter or result of C++ type P looks like to the registry.
template <typename P>
ParameterInfo ParameterOf() {
    using D = std::decay_t<P>;
    // References and const are stripped: const std::string& is described as {std::string, false},
    // and std::shared_ptr<const Module> as {Module, true}.
    if constexpr (std::is_void_v<D>)
        return ParameterInfo{typeid(void), false};
    else if constexpr (IsSharedPtr<D>::value)
        return ParameterInfo{typeid(std::remove_cv_t<typename IsSharedPtr<D>::Element>), true};
    else
        return ParameterInfo{typeid(D), false};
}

// Keeps declaration order: entry i describes the value that Invoke() and Construct() read from
// args[i]. An empty pack gives an empty list.
template <typename... Args>
std::vector<ParameterInfo> ParametersOf() {
    return std::vector<ParameterInfo>{ParameterOf<Args>()...};
}

// The value of a parameter of type P from its std::any (see MemberInfo.h).
template <typename P>
std::decay_t<P> FromAny(std::any& value) {
    using D = std::decay_t<P>;
    if constexpr (IsSharedPtr<D>::value) {
        // An empty std::any stands for a null pointer, matching ToAny(). An object that is no
        // Element also arrives as null, because As() returns an empty pointer and does not throw.
        if (!value.has_value()) return nullptr;
        return std::any_cast<AnyObject&>(value).template As<typename IsSharedPtr<D>::Element>();
    } else {
        // The held type must be exactly D. An int64_t passed for an int32_t parameter throws
        // std::bad_any_cast; nothing is converted.
        return std::any_cast<D>(value);
    }
}

// Declared ahead of its definition because TypeBuilder's members name it with qualified calls.
template <typename R>
std::any ToAny(R&& result, const TypeRegistry& registry);

}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry* registry, TypeInfo* info, bool active) : registry_(registry), info_(info), active_(active) {}

    // A base class: its fields come before T's, its marks count for T "with inheritance".
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>(): B must be a base class of T");
        // A base without a registry name has nothing to compare. The test runs on an inactive
        // builder too, so the exception does not depend on who registered T first.
        if constexpr (Named<B>) {
            if (std::string_view(TypeName<B>::value) == std::string_view(TypeName<T>::value))
                throw InvalidOperationException("Type " + info_->FullName() +
                                                " declares no type name of its own (it has its base's name)");
        }
        return AddBase<B>(false);
    }
    // An implemented interface (assignability only).
    template <typename I>
    TypeBuilder& Interface() {
        static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>, "Interface<I>(): I must be a base of T");
        return AddBase<I>(true);
    }

    // The last call wins. An empty function, as passed by NoFactory(), removes the default factory
    // that Register() has set.
    TypeBuilder& Factory(std::function<std::shared_ptr<T>()> factory) {
        if (!active_) return *this;
        if (factory)
            info_->factory_ = [f = std::move(factory)]() -> std::shared_ptr<void> {
                std::shared_ptr<T> made = f();
                // The aliasing constructor shares ownership with made, so the object is still
                // destroyed as made would destroy it, while the stored address is that of the T.
                return std::shared_ptr<void>(made, const_cast<void*>(static_cast<const void*>(made.get())));
            };
        else
            info_->factory_ = nullptr;
        registry_->Touch();
        return *this;
    }
    TypeBuilder& NoFactory() { return Factory(nullptr); }

    // A factory taking one argument of exactly the type A (for instance the config link of a
    // configurable module).
    template <typename A>
    TypeBuilder& FactoryWith(std::function<std::shared_ptr<T>(const A&)> factory) {
        if (!active_) return *this;
        std::function<std::shared_ptr<void>(const A&)> erased = [f = std::move(factory)](const A& a) -> std::shared_ptr<void> {
            std::shared_ptr<T> made = f(a);
            return std::shared_ptr<void>(made, const_cast<void*>(static_cast<const void*>(made.get())));
        };
        // One factory is kept for each argument type: a second FactoryWith<A>() replaces the first
        // in its place.
        for (auto& [type, fn] : info_->factoriesWith_)
            if (type == typeid(A)) {
                fn = std::move(erased);
                registry_->Touch();
                return *this;
            }
        info_->factoriesWith_.emplace_back(typeid(A), std::move(erased));
        registry_->Touch();
        return *this;
    }

    // A class mark; a later mark of the same key replaces the value.
    TypeBuilder& Mark(std::string key, std::any value = {}) {
        if (!active_) return *this;
        for (auto& [k, v] : info_->marks_)
            if (k == key) {
                v = std::move(value);
                registry_->Touch();
                return *this;
            }
        info_->marks_.emplace_back(std::move(key), std::move(value));
        registry_->Touch();
        return *this;
    }

    // A field of T (declared in T itself). `codec` tells the JSON layer how to read and write it.
    template <typename V, typename U = T>
        requires std::is_same_v<U, T>
    TypeBuilder& Field(std::string name, V U::*member, std::shared_ptr<const json::FieldCodec> codec) {
        // U is deduced from the member pointer. For an inherited member, &T::x has the type V
        // Base::*, so U is the base and the constraint refuses it; such a field has to be declared
        // on the base's own builder.
        if (!active_) return *this;
        // Only T's own fields are compared, so a name used by a base is not refused here. The
        // check comes before any change to the entry.
        for (const FieldInfo& f : info_->fields_)
            if (f.name == name) throw InvalidOperationException("Type " + info_->FullName() + " declares field " + name + " twice");
        FieldInfo field;
        field.name = std::move(name);
        field.valueType = typeid(V);
        field.declaringType = info_;
        // Captures the member pointer, not an address, so one function serves all objects. owner
        // must point to the T itself, not to a derived object at another address.
        field.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        field.codec = std::move(codec);
        info_->fields_.push_back(std::move(field));
        registry_->Touch();
        return *this;
    }

    // Called on every object of T (and of types derived from it) after the JSON layer has read it.
    TypeBuilder& AfterRead(std::function<void(T&)> hook) {
        // One hook is kept for each type: a later one replaces it, and an empty function removes
        // it.
        if (!active_) return *this;
        if (hook)
            info_->afterRead_ = [h = std::move(hook)](void* object) { h(*static_cast<T*>(object)); };
        else
            info_->afterRead_ = nullptr;
        registry_->Touch();
        return *this;
    }

    // ---- callable members (MemberInfo.h) ----

    // An instance method (inherited by registered derived types).
    template <typename R, typename... Args, typename U = T>
        requires std::is_same_v<U, T>
    TypeBuilder& Method(std::string name, R (U::*fn)(Args...)) {
        // Arguments are held by value in the lambda for the whole call, so a const std::string&
        // parameter refers to a live copy. They are passed on as rvalues, so a method with a
        // non-const lvalue reference parameter does not compile here.
        return AddMethod<R, Args...>(std::move(name), false, {}, [fn](void* self, std::decay_t<Args>... args) -> R {
            return (static_cast<T*>(self)->*fn)(std::move(args)...);
        });
    }
    template <typename R, typename... Args, typename U = T>
        requires std::is_same_v<U, T>
    TypeBuilder& Method(std::string name, R (U::*fn)(Args...) const) {
        // A const member function has a different pointer type and would not match the overload
        // above.
        return AddMethod<R, Args...>(std::move(name), false, {}, [fn](void* self, std::decay_t<Args>... args) -> R {
            return (static_cast<const T*>(self)->*fn)(std::move(args)...);
        });
    }
    // A static method (operators are static methods named op_Addition, op_Equality ...).
    template <typename R, typename... Args>
    TypeBuilder& StaticMethod(std::string name, R (*fn)(Args...)) {
        // The self pointer is ignored, so nullptr may be passed.
        return AddMethod<R, Args...>(std::move(name), true, {}, [fn](void*, std::decay_t<Args>... args) -> R {
            return fn(std::move(args)...);
        });
    }
    // One closed instance of a generic method: GenericMethod<int>("Make", &Factory::Make<int>).
    template <typename... G, typename R, typename... Args, typename U = T>
        requires std::is_same_v<U, T>
    TypeBuilder& GenericMethod(std::string name, R (U::*fn)(Args...)) {
        // Explicit template arguments all go to G, while R and Args are deduced from fn. Without
        // any, the list is empty and IsGeneric() reports a plain method.
        return AddMethod<R, Args...>(std::move(name), false, {std::type_index(typeid(G))...},
                                     [fn](void* self, std::decay_t<Args>... args) -> R {
                                         return (static_cast<T*>(self)->*fn)(std::move(args)...);
                                     });
    }
    template <typename... G, typename R, typename... Args>
    TypeBuilder& GenericStaticMethod(std::string name, R (*fn)(Args...)) {
        return AddMethod<R, Args...>(std::move(name), true, {std::type_index(typeid(G))...},
                                     [fn](void*, std::decay_t<Args>... args) -> R { return fn(std::move(args)...); });
    }

    // An indexer by one key; without `set` it is read-only.
    template <typename K, typename V>
    TypeBuilder& Indexer(std::function<V(T&, const K&)> get, std::function<void(T&, const K&, const V&)> set = {}) {
        if (!active_) return *this;
        IndexerInfo indexer;
        indexer.parameters = detail::ParametersOf<K>();
        indexer.value = detail::ParameterOf<V>();
        indexer.declaringType = info_;
        // Copied to a local so that the lambda captures the registry pointer and not this: the
        // builder is usually a temporary, gone before get runs.
        const TypeRegistry* registry = registry_;
        indexer.get = [get, registry](void* self, std::span<std::any> index) -> std::any {
            return detail::ToAny<V>(get(*static_cast<T*>(self), detail::FromAny<K>(index[0])), *registry);
        };
        // Left empty for a read-only indexer, which is how callers tell the two apart. Both
        // functions read index[0] only, so the span must hold at least one value.
        if (set)
            indexer.set = [set](void* self, std::span<std::any> index, std::any value) {
                set(*static_cast<T*>(self), detail::FromAny<K>(index[0]), detail::FromAny<V>(value));
            };
        info_->indexers_.push_back(std::move(indexer));
        registry_->Touch();
        return *this;
    }

    // A constructor taking these arguments: std::make_shared<T>(args...).
    template <typename... Args>
    TypeBuilder& Constructor() {
        if (!active_) return *this;
        ConstructorInfo constructor;
        constructor.parameters = detail::ParametersOf<Args...>();
        constructor.construct = [](std::span<std::any> args) -> std::shared_ptr<void> {
            // For Constructor<int32_t, std::string>() the sequence is 0, 1, so T is built from
            // args[0] and args[1].
            return Construct<Args...>(args, std::index_sequence_for<Args...>{});
        };
        info_->constructors_.push_back(std::move(constructor));
        registry_->Touch();
        return *this;
    }

    // Makes T a collection: `elements` lists the elements of an object.
    template <typename E>
    TypeBuilder& Elements(std::function<std::vector<E>(T&)> elements) {
        if (!active_) return *this;
        const TypeRegistry* registry = registry_;
        // Builds a fresh list at each call. Elements that are shared pointers become AnyObjects of
        // their dynamic type, and null ones become empty std::any values.
        info_->elements_ = [elements, registry](void* self) {
            std::vector<std::any> out;
            for (auto& element : elements(*static_cast<T*>(self))) out.push_back(detail::ToAny<E>(std::move(element), *registry));
            return out;
        };
        registry_->Touch();
        return *this;
    }

    // T is the generic definition `definitionName` closed over Args (each registered under its own
    // name, as the definition must be when the closed type is looked up).
    template <typename... Args>
    TypeBuilder& ClosedOver(std::string definitionName) {
        if (!active_) return *this;
        info_->genericDefinitionName_ = std::move(definitionName);
        // Holds type_index values, in argument order, which need no registry entry yet; the
        // arguments may therefore be registered after this type.
        info_->genericArguments_ = {std::type_index(typeid(Args))...};
        registry_->Touch();
        return *this;
    }

    const TypeInfo& Info() const noexcept { return *info_; }
    TypeRegistry& Registry() const noexcept { return *registry_; }
    // False when T was registered before and this builder changes nothing.
    bool IsNew() const noexcept { return active_; }

private:
    // The instance, static and generic forms all end here with a callable of the same shape,
    // (void* self, decayed arguments...), so Invoke() need not know which kind it calls.
    template <typename R, typename... Args, typename Call>
    TypeBuilder& AddMethod(std::string name, bool isStatic, std::vector<std::type_index> generic, Call call) {
        if (!active_) return *this;
        MethodInfo method;
        method.name = std::move(name);
        method.isStatic = isStatic;
        method.parameters = detail::ParametersOf<Args...>();
        method.result = detail::ParameterOf<R>();
        method.genericArguments = std::move(generic);
        method.declaringType = info_;
        const TypeRegistry* registry = registry_;
        method.invoke = [call, registry](void* self, std::span<std::any> args) -> std::any {
            return Invoke<R, Args...>(call, self, args, *registry, std::index_sequence_for<Args...>{});
        };
        // Appended without a name check, unlike Field(), so overloads may share a name.
        info_->methods_.push_back(std::move(method));
        registry_->Touch();
        return *this;
    }
    // Pairs each parameter type with its slot: for (int32_t, std::string) it calls call(self,
    // FromAny<int32_t>(args[0]), FromAny<std::string>(args[1])). The span's length is not checked
    // here, so the caller must match it to the parameters.
    template <typename R, typename... Args, typename Call, size_t... I>
    static std::any Invoke(const Call& call, void* self, std::span<std::any> args, const TypeRegistry& registry,
                           std::index_sequence<I...>) {
        // A void call has no value to hand to ToAny(), so it needs its own branch and returns an
        // empty std::any.
        if constexpr (std::is_void_v<R>) {
            call(self, detail::FromAny<Args>(args[I])...);
            return {};
        } else {
            return detail::ToAny<R>(call(self, detail::FromAny<Args>(args[I])...), registry);
        }
    }
    template <typename... Args, size_t... I>
    static std::shared_ptr<void> Construct(std::span<std::any> args, std::index_sequence<I...>) {
        if constexpr (std::is_constructible_v<T, std::decay_t<Args>...>) {
            auto made = std::make_shared<T>(detail::FromAny<Args>(args[I])...);
            return std::shared_ptr<void>(made, const_cast<void*>(static_cast<const void*>(made.get())));
        } else {
            // Repeats the branch condition so that a missing constructor stops compilation with
            // this message instead of an error deep inside make_shared.
            static_assert(std::is_constructible_v<T, std::decay_t<Args>...>, "Constructor<Args...>(): no such constructor");
            return nullptr;
        }
    }

    template <typename B>
    TypeBuilder& AddBase(bool isInterface) {
        if (!active_) return *this;
        // Declaring a base again keeps the first link, including whether it was an interface.
        for (const BaseLink& b : info_->bases_)
            if (b.type == typeid(B)) return *this;
        info_->bases_.push_back(BaseLink{typeid(B), &Upcast<B>, isInterface});
        registry_->Touch();
        return *this;
    }
    template <typename B>
    static void* Upcast(void* p) {
        // The cast must pass through T*: with several bases, B may lie at an offset inside T,
        // which a direct cast from void* to B* would miss.
        return static_cast<B*>(static_cast<T*>(p));
    }

    // Both pointers are borrowed; the builder deletes neither.
    TypeRegistry* registry_;
    TypeInfo* info_;
    bool active_;
};

namespace detail {
// Throws the pointer with its static type, so a handler for a pointer to a public, unambiguous
// base catches it already adjusted to that base.
template <typename T>
void ThrowAs(void* p) {
    throw static_cast<T*>(p);
}
// Uses handler matching as a run-time test of whether one type converts to another. If
// LocalizationManager derives publicly from Module, CatchAs<Module>(&ThrowAs<LocalizationManager>)
// is true and the reverse is false. A null pointer is enough, since only its type decides.
template <typename T>
bool CatchAs(void (*thrower)(void*)) {
    try {
        thrower(nullptr);
    } catch (T*) {
        return true;
    } catch (...) {
    }
    return false;
}
}  // namespace detail

namespace detail {
template <typename R>
std::any ToAny(R&& result, const TypeRegistry& registry) {
    using D = std::decay_t<R>;
    if constexpr (IsSharedPtr<D>::value) {
        // Null becomes an empty std::any. A non-null object of an unregistered dynamic type
        // instead gives a std::any holding an empty AnyObject, so has_value() alone does not prove
        // there is an object.
        if (!result) return {};
        return AnyObject::From(result, registry);
    } else {
        // Stores a separate copy of exactly type D: a getter that returns const std::string&
        // yields a std::string that no longer refers to the object.
        return std::any(D(std::forward<R>(result)));
    }
}
}  // namespace detail

template <Named T>
TypeBuilder<T> TypeRegistry::Register() {
    // typeid ignores references and top-level const, so such a type would share the plain type's
    // entry.
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "register the plain type");
    auto found = byType_.find(typeid(T));
    // The inactive builder lets the same registration chain run again without adding methods,
    // fields or constructors twice.
    if (found != byType_.end()) return TypeBuilder<T>(this, found->second, false);
    TypeInfo* info = Add(TypeName<T>::value, TypeName<T>::module, typeid(T));
    info->abstract_ = std::is_abstract_v<T>;
    info->polymorphic_ = std::is_polymorphic_v<T>;
    // Only class types can have bases, so the pointer-throwing cast support is not set for scalars
    // such as bool or float.
    if constexpr (std::is_class_v<T>) {
        info->thrower_ = &detail::ThrowAs<T>;
        info->catcher_ = &detail::CatchAs<T>;
    }
    TypeBuilder<T> builder(this, info, true);
    // Set before the builder is returned, so Factory() or NoFactory() later in the chain overrides
    // it. The condition is tested at compile time because make_shared<T>() would not compile for
    // the other types.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        builder.Factory([] { return std::make_shared<T>(); });
    return builder;
}

}  // namespace platform::reflect
