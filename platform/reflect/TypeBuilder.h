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
#include <type_traits>

#include "platform/base/Errors.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::reflect {

template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry* registry, TypeInfo* info, bool active) : registry_(registry), info_(info), active_(active) {}

    // A base class: its fields come before T's, its marks count for T "with inheritance".
    // A type whose name comes from a base (kTypeName members it inherits) does not compile here.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>(): B must be a base class of T");
        static_assert(!NamedAlike<B, T>, "Base<B>(): T declares no type name of its own (it has its base's name)");
        return AddBase<B>(false);
    }
    // An implemented interface (assignability only).
    template <typename I>
    TypeBuilder& Interface() {
        static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>, "Interface<I>(): I must be a base of T");
        static_assert(!NamedAlike<I, T>, "Interface<I>(): T declares no type name of its own (it has its base's name)");
        return AddBase<I>(true);
    }

    TypeBuilder& Factory(std::function<std::shared_ptr<T>()> factory) {
        if (!active_) return *this;
        if (factory)
            info_->factory_ = [f = std::move(factory)]() -> std::shared_ptr<void> {
                std::shared_ptr<T> made = f();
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
    template <typename V>
    TypeBuilder& Field(std::string name, V T::*member, std::shared_ptr<const json::FieldCodec> codec) {
        if (!active_) return *this;
        for (const FieldInfo& f : info_->fields_)
            if (f.name == name) throw InvalidOperationException("Type " + info_->FullName() + " declares field " + name + " twice");
        FieldInfo field;
        field.name = std::move(name);
        field.valueType = typeid(V);
        field.declaringType = info_;
        field.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        field.codec = std::move(codec);
        info_->fields_.push_back(std::move(field));
        registry_->Touch();
        return *this;
    }

    // Called on every object of T (and of types derived from it) after the JSON layer has read it.
    TypeBuilder& AfterRead(std::function<void(T&)> hook) {
        if (!active_) return *this;
        if (hook)
            info_->afterRead_ = [h = std::move(hook)](void* object) { h(*static_cast<T*>(object)); };
        else
            info_->afterRead_ = nullptr;
        registry_->Touch();
        return *this;
    }

    const TypeInfo& Info() const noexcept { return *info_; }
    TypeRegistry& Registry() const noexcept { return *registry_; }
    // False when T was registered before and this builder changes nothing.
    bool IsNew() const noexcept { return active_; }

private:
    template <typename B>
    TypeBuilder& AddBase(bool isInterface) {
        if (!active_) return *this;
        for (const BaseLink& b : info_->bases_)
            if (b.type == typeid(B)) return *this;
        info_->bases_.push_back(BaseLink{typeid(B), &Upcast<B>, isInterface});
        registry_->Touch();
        return *this;
    }
    template <typename B>
    static void* Upcast(void* p) {
        return static_cast<B*>(static_cast<T*>(p));
    }

    TypeRegistry* registry_;
    TypeInfo* info_;
    bool active_;
};

namespace detail {
template <typename T>
void ThrowAs(void* p) {
    throw static_cast<T*>(p);
}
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

template <Named T>
TypeBuilder<T> TypeRegistry::Register() {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "register the plain type");
    auto found = byType_.find(typeid(T));
    if (found != byType_.end()) return TypeBuilder<T>(this, found->second, false);
    TypeInfo* info = Add(TypeName<T>::value, TypeName<T>::module, typeid(T));
    info->abstract_ = std::is_abstract_v<T>;
    info->polymorphic_ = std::is_polymorphic_v<T>;
    if constexpr (std::is_class_v<T>) {
        info->thrower_ = &detail::ThrowAs<T>;
        info->catcher_ = &detail::CatchAs<T>;
    }
    TypeBuilder<T> builder(this, info, true);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        builder.Factory([] { return std::make_shared<T>(); });
    return builder;
}

}  // namespace platform::reflect
