#pragma once
// The AddrSingleton mark: a class whose single asset is found by address - the mark's folder, a
// slash and the class's simple name, or the class name alone when the folder is empty. Messages
// write the mark as "[AddrSingleton]".
//
// Compile-time form (inherited from base classes by C++ name lookup):
//     static constexpr std::string_view kAddrSingletonFolder = "Configs";   // "Configs/BootConfig"
//     static constexpr std::string_view kAddrSingletonFolder = "";          // "PopUpMessage"
// Run-time form: the type-registry mark "AddrSingleton" carrying the folder as a std::string.
// A class without either is unmarked (different from "marked with no folder").
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect/TypeName.h"

namespace vantor::core {

namespace marks {
inline constexpr const char* AddrSingleton = "AddrSingleton";
}

template <typename T>
concept AddrSingletonMarked = requires { std::string_view(T::kAddrSingletonFolder); };

// The simple class name used in messages: the last piece of the registered full name.
template <typename T>
std::string ClassNameOf() {
    if constexpr (platform::reflect::Named<T>) {
        std::string_view full = platform::reflect::TypeName<T>::value;
        const size_t cut = full.find_last_of(".+");
        return std::string(cut == std::string_view::npos ? full : full.substr(cut + 1));
    } else {
        return "Object";
    }
}

inline std::string SingletonAddress(std::string_view folder, const std::string& className) {
    return folder.empty() ? className : std::string(folder) + "/" + className;
}

// The singleton address of T, or nothing when T is unmarked.
template <typename T>
std::optional<std::string> SingletonAddressOf() {
    if constexpr (AddrSingletonMarked<T>)
        return SingletonAddress(T::kAddrSingletonFolder, ClassNameOf<T>());
    else
        return std::nullopt;
}

}  // namespace vantor::core
