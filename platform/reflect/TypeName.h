#pragma once
// Compile-time names of reflected types.
//
// A reflected class declares its fixed full name (namespace, a point, the name; a nested type after
// its enclosing type and a '+') and the short name of its code module:
//
//     struct SelectedLanguage {
//         static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationManager+SelectedLanguage";
//         static constexpr std::string_view kModuleName = "Vantor.Core";
//     };
//
// or the trait is specialised for a type that cannot carry the members (an enum, a foreign type):
//
//     template <> struct platform::reflect::TypeName<Foo> {
//         static constexpr std::string_view value = "Some.Foo";
//         static constexpr std::string_view module = "Some";
//     };
//
// These names are part of stored data (save keys, type tags): they never come from typeid.
// Using TypeName<T>::value for a type that declares neither is a compile error. A specialisation
// lives in the header that declares its type, right after the type, so that every translation
// unit that sees the type sees its name. The kTypeName members are inherited: a class that
// declares none has its base's name, and registering it with that base (Base<B>(), Interface<I>())
// does not compile. A base that many interfaces derive from (the module contract) is named by a
// specialisation, which is not inherited, so that an interface without a name of its own has none.
#include <concepts>
#include <string_view>

namespace platform::reflect {

template <typename T>
struct TypeName;  // no name: using it does not compile

template <typename T>
    requires requires {
        { T::kTypeName } -> std::convertible_to<std::string_view>;
        { T::kModuleName } -> std::convertible_to<std::string_view>;
    }
struct TypeName<T> {
    static constexpr std::string_view value = T::kTypeName;
    static constexpr std::string_view module = T::kModuleName;
};

// True when T has a usable compile-time name (members or a specialised trait).
template <typename T>
concept Named = requires {
    { TypeName<T>::value } -> std::convertible_to<std::string_view>;
    { TypeName<T>::module } -> std::convertible_to<std::string_view>;
};

// True when B and T are both named and under the same full name: a T that inherits B's kTypeName
// members instead of declaring its own.
template <typename B, typename T>
concept NamedAlike = Named<B> && Named<T> &&(TypeName<B>::value == TypeName<T>::value);

template <Named T>
inline constexpr std::string_view TypeNameOf = TypeName<T>::value;

template <Named T>
inline constexpr std::string_view ModuleNameOf = TypeName<T>::module;

}  // namespace platform::reflect
